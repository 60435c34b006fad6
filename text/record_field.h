#pragma once
// Text fields of the host's fixed-size records: a length byte, then room
// for the characters. A length byte larger than the room is cut to the
// room, so nothing outside the field (and the record) is ever read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/text_helpers.h"

inline size_t FieldLength(const uint8_t* record, size_t offset, size_t room) {
  size_t length = record[offset];
  return length <= room ? length : room;
}

// The field's text, seen where it lies in the record, or as a copy.
inline std::string_view FieldView(const uint8_t* record, size_t offset, size_t room) {
  return std::string_view(reinterpret_cast<const char*>(record + offset + 1), FieldLength(record, offset, room));
}
inline Text FieldText(const uint8_t* record, size_t offset, size_t room) { return Text(FieldView(record, offset, room)); }
