#pragma once
// An area listing (.DIR file): one 147-byte record per file, no header.
// Fields are decoded byte by byte at their offsets, numbers little-endian.

#include <cstddef>
#include <cstdint>

#include "report/record_field.h"
#include "text/text_helpers.h"

constexpr uint32_t kDirEntryBytes = 147;

constexpr size_t kFileNameOffset = 0;
constexpr size_t kFileNameRoom = 12;
constexpr size_t kDescriptionOffset = 13;
constexpr size_t kDescriptionRoom = 81;
constexpr size_t kBlocksOffset = 95;  // size in 128-byte blocks
constexpr size_t kUploaderOffset = 97;
constexpr size_t kUploaderRoom = 49;

constexpr int64_t kBlockBytes = 128;

struct DirEntry {
  uint8_t bytes[kDirEntryBytes] = {};
};

inline Text EntryFileName(const DirEntry& e) { return FieldText(e.bytes, kFileNameOffset, kFileNameRoom); }
inline Text EntryDescription(const DirEntry& e) {
  return FieldText(e.bytes, kDescriptionOffset, kDescriptionRoom);
}
inline uint16_t EntryBlocks(const DirEntry& e) {
  return static_cast<uint16_t>(e.bytes[kBlocksOffset] | e.bytes[kBlocksOffset + 1] << 8);
}

// Whether the entry's uploader, upper-cased as UpperCase does, is exactly
// `name` (same length, same bytes). Runs for every record of every
// listing, so it compares in place instead of building a text.
inline bool UploaderIs(const DirEntry& e, const Text& name) {
  size_t length = FieldLength(e.bytes, kUploaderOffset, kUploaderRoom);
  if (length != name.size()) return false;
  const uint8_t* chars = e.bytes + kUploaderOffset + 1;
  for (size_t i = 0; i < length; ++i) {
    uint8_t c = chars[i];
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 32);
    if (c != static_cast<uint8_t>(name[i])) return false;
  }
  return true;
}
