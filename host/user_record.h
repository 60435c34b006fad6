#pragma once
// USER.LST: the host's user list, one 585-byte record per user. User number
// k is record k; record 0 is never a user.

#include <cstddef>
#include <cstdint>

#include "text/text_helpers.h"

constexpr uint32_t kUserRecordBytes = 585;

// The only field the program reads; the rest belongs to the host.
constexpr size_t kHandleOffset = 0;  // length byte, then room for 36
constexpr size_t kHandleRoom = 36;

struct UserRecord {
  uint8_t bytes[kUserRecordBytes] = {};
};

// The stored handle, at most its first 36 characters: a length byte above
// the field's room is cut to the room, so nothing after the field is read.
Text UserHandle(const UserRecord& user);
