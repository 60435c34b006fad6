#pragma once
// FBOARDS.DAT: the host's list of file areas, one 132-byte record each.
// Fields are decoded byte by byte at their offsets.

#include <cstddef>
#include <cstdint>

#include "text/record_field.h"
#include "text/text_helpers.h"

constexpr uint32_t kAreaRecordBytes = 132;

constexpr size_t kAreaTitleOffset = 0;     // may hold the host's colour codes
constexpr size_t kAreaTitleRoom = 39;
constexpr size_t kListingNameOffset = 40;  // base name, no extension
constexpr size_t kListingNameRoom = 8;
constexpr size_t kListingPrefixOffset = 41;  // first character of the name
constexpr size_t kListingDirOffset = 49;   // ends before the flags
constexpr size_t kListingDirRoom = 77;
constexpr size_t kAreaFlagsOffset = 127;
constexpr size_t kGroupCodeOffset = 131;   // group number in bits 1-7

// Areas whose flag byte is exactly this are not scanned.
constexpr uint8_t kSkippedAreaFlags = 0x01;

struct AreaRecord {
  uint8_t bytes[kAreaRecordBytes] = {};
};

inline Text AreaTitle(const AreaRecord& a) { return FieldText(a.bytes, kAreaTitleOffset, kAreaTitleRoom); }
inline Text ListingName(const AreaRecord& a) {
  return FieldText(a.bytes, kListingNameOffset, kListingNameRoom);
}
inline Text ListingDir(const AreaRecord& a) { return FieldText(a.bytes, kListingDirOffset, kListingDirRoom); }
inline uint8_t ListingPrefix(const AreaRecord& a) { return a.bytes[kListingPrefixOffset]; }
inline uint8_t AreaFlags(const AreaRecord& a) { return a.bytes[kAreaFlagsOffset]; }
inline int GroupNumber(const AreaRecord& a) { return a.bytes[kGroupCodeOffset] >> 1; }
