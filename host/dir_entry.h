#pragma once
// An area listing (.DIR file): one 147-byte record per file, no header.
// Fields are decoded byte by byte at their offsets, numbers little-endian.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/record_field.h"
#include "text/text_helpers.h"

constexpr uint32_t kDirEntryBytes = 147;

constexpr size_t kFileNameOffset = 0;
constexpr size_t kFileNameRoom = 12;
constexpr size_t kDescriptionOffset = 13;
constexpr size_t kDescriptionRoom = 81;
constexpr size_t kBlocksOffset = 95;  // size in 128-byte blocks
constexpr size_t kUploaderOffset = 97;
constexpr size_t kUploaderRoom = 49;
// The uploader field, its length byte and 49 characters, in whole 8-byte
// words: the room of code that reads it or its key a word at a time.
constexpr size_t kUploaderWordBytes = (1 + kUploaderRoom + 7) / 8 * 8;

constexpr int64_t kBlockBytes = 128;

struct DirEntry {
  uint8_t bytes[kDirEntryBytes] = {};
};

// The entry's text fields, seen where they lie in it.
inline std::string_view EntryFileName(const DirEntry& e) {
  return FieldView(e.bytes, kFileNameOffset, kFileNameRoom);
}
inline std::string_view EntryDescription(const DirEntry& e) {
  return FieldView(e.bytes, kDescriptionOffset, kDescriptionRoom);
}
inline uint16_t EntryBlocks(const DirEntry& e) {
  return static_cast<uint16_t>(e.bytes[kBlocksOffset] | e.bytes[kBlocksOffset + 1] << 8);
}

inline uint8_t UpperCaseByte(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// Whether the uploader of the entry whose 147 bytes are at `record`,
// upper-cased as UpperCase does, is exactly `name` (same length, same
// bytes). Runs for every record of every listing, so it compares in place
// instead of building a text.
inline bool UploaderIs(const uint8_t* record, const Text& name) {
  size_t length = FieldLength(record, kUploaderOffset, kUploaderRoom);
  if (length != name.size()) return false;
  const uint8_t* chars = record + kUploaderOffset + 1;
  for (size_t i = 0; i < length; ++i)
    if (UpperCaseByte(chars[i]) != static_cast<uint8_t>(name[i])) return false;
  return true;
}
inline bool UploaderIs(const DirEntry& e, const Text& name) { return UploaderIs(e.bytes, name); }

// A first test for a scan that runs UploaderIs on every record: the
// uploader's length byte and first character (its 0x20 bit ignored) against
// the name's, in one 16-bit comparison. Every entry UploaderIs accepts
// passes it; nearly every other is turned away by one well-predicted
// branch, where the length test alone mispredicts whenever the lengths
// happen to agree.
struct UploaderSieve {
  uint16_t wanted = 0;
  bool passes_all = true;  // for a name the two bytes cannot speak for
};

inline UploaderSieve MakeUploaderSieve(const Text& name) {
  UploaderSieve sieve;
  if (name.empty() || name.size() >= kUploaderRoom) return sieve;
  sieve.wanted = static_cast<uint16_t>(name.size() | (static_cast<uint8_t>(name[0]) | 0x20) << 8);
  sieve.passes_all = false;
  return sieve;
}

inline uint16_t SieveKey(const uint8_t* record) {
  return static_cast<uint16_t>(record[kUploaderOffset] | (record[kUploaderOffset + 1] | 0x20) << 8);
}

inline bool MayBeUploader(const uint8_t* record, const UploaderSieve& sieve) {
  return sieve.passes_all || SieveKey(record) == sieve.wanted;
}

// The first record from `record` on, before `end`, that passes the first
// test (`end` when none does): four records are tested together, with one
// branch, so a run of other uploaders costs a quarter of the branches.
inline const uint8_t* NextMayBeUploader(const uint8_t* record, const uint8_t* end, const UploaderSieve& sieve) {
  if (sieve.passes_all) return record;
  constexpr size_t s = kDirEntryBytes;
  const uint16_t w = sieve.wanted;
  while (static_cast<size_t>(end - record) >= 4 * s &&
         ((SieveKey(record) == w) | (SieveKey(record + s) == w) | (SieveKey(record + 2 * s) == w) |
          (SieveKey(record + 3 * s) == w)) == 0)
    record += 4 * s;
  while (record < end && SieveKey(record) != w) record += s;
  return record;
}
