#pragma once
// STATUS.DAT: the host's system record, 6253 bytes, read once at start-up.

#include <cstdint>
#include <string>

#include "text/text_helpers.h"

constexpr uint32_t kStatusRecordBytes = 6253;

// Offsets of the fields the program reads; the rest belongs to the host.
constexpr size_t kBasePathOffset = 0;        // ends before 762
constexpr size_t kBasePathRoom = 761;
constexpr size_t kFallbackPathOffset = 762;  // at most 51 characters
constexpr size_t kFallbackPathRoom = 51;
constexpr size_t kDataPathOffset = 814;      // at most 43 characters
constexpr size_t kDataPathRoom = 43;
constexpr size_t kCheckDataPathOffset = 3636;

struct StatusRecord {
  uint8_t bytes[kStatusRecordBytes] = {};
};

// The length-prefixed text at `offset`, its length byte taken as stored: a
// length above the field's room runs on into the bytes after it, never
// past the end of the record.
Text StatusText(const StatusRecord& status, size_t offset);
Text BasePath(const StatusRecord& status);
Text FallbackPath(const StatusRecord& status);
Text DataPath(const StatusRecord& status);
bool CheckDataPath(const StatusRecord& status);
