/*
 * Formats counts and byte sizes with integer arithmetic alone. The Put functions write at a
 * pointer without a terminator and return the end; the string versions wrap them with a local
 * buffer of kFormattedNumberRoom. A size picks its unit first, is rounded in tenths of it, and may
 * then move up a unit.
 */
#include "xferstat/html_numbers.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace {

constexpr const char* kUnitNames[] = {"B", "KB", "MB", "GB"};
constexpr int kLastUnit = 3;

// `tenths` tenths as "1.5", or "12" when the tenth is 0.
char* PutTenths(char* p, uint64_t tenths) {
  p = PutWithThousands(p, tenths / 10);
  if (tenths % 10 != 0) {
    *p++ = '.';
    *p++ = static_cast<char>('0' + tenths % 10);
  }
  return p;
}

// The unit after `unit`, GB staying GB.
SizeUnit NextSizeUnit(SizeUnit unit) {
  if (unit.index == kLastUnit) return unit;
  return SizeUnit{unit.index + 1, unit.scale * 1024, kUnitNames[unit.index + 1]};
}

}  // namespace

char* PutWithThousands(char* p, uint64_t value) {
  char digits[20];
  const size_t count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  for (size_t i = 0; i < count; ++i) {
    // A comma goes where the digits left are a multiple of three: for 1234567 at i = 1 (six left)
    // and i = 4 (three left).
    if (i > 0 && (count - i) % 3 == 0) *p++ = ',';
    *p++ = digits[i];
  }
  return p;
}

std::string WithThousands(uint64_t value) {
  char text[kFormattedNumberRoom];
  return std::string(text, PutWithThousands(text, value));
}

SizeUnit LargestSizeUnit(uint64_t bytes) {
  SizeUnit unit;
  while (unit.index < kLastUnit && bytes >= unit.scale * 1024) unit = NextSizeUnit(unit);
  return unit;
}

char* PutFormatSize(char* p, uint64_t bytes) {
  if (bytes < 1024) {
    p = PutWithThousands(p, bytes);
    std::memcpy(p, " B", 2);
    return p + 2;
  }
  SizeUnit unit = LargestSizeUnit(bytes);
  const uint64_t scale = unit.scale;
  // Tenths of the unit, rounded half up; at 10 units or more whole units.
  // A unit is a power of two: its divisions are shifts.
  const int shift = std::countr_zero(scale);
  // Whole units and remainder are multiplied apart, so a large count doesn't overflow. 1536 bytes:
  // 1 * 10 + ((5120 + 512) >> 10) = 15, shown as 1.5 KB.
  uint64_t tenths = (bytes >> shift) * 10 + (((bytes & (scale - 1)) * 10 + scale / 2) >> shift);
  // Rounds again from the bytes, not from the tenths, which would round twice.
  if (tenths >= 100) tenths = ((bytes + scale / 2) >> shift) * 10;
  // 10240 tenths are 1024 units: 1,048,575 bytes round to 1024 KB and so become 1 MB.
  if (tenths >= 10240 && unit.index < kLastUnit) {
    unit = NextSizeUnit(unit);
    tenths = 10;
  }
  p = PutTenths(p, tenths);
  *p++ = ' ';
  const size_t length = std::strlen(unit.name);
  std::memcpy(p, unit.name, length);
  return p + length;
}

std::string FormatSize(uint64_t bytes) {
  char text[kFormattedNumberRoom];
  return std::string(text, PutFormatSize(text, bytes));
}

std::string CountWithNoun(uint64_t count, const char* singular, const char* plural) {
  return WithThousands(count) + " " + (count == 1 ? singular : plural);
}

std::string FilesAndSizeText(int64_t files, int64_t bytes) {
  // Negative totals count as 0.
  const uint64_t f = files > 0 ? static_cast<uint64_t>(files) : 0, b = bytes > 0 ? static_cast<uint64_t>(bytes) : 0;
  std::string text = CountWithNoun(f, "file", "files") + ", " + FormatSize(b);
  if (b >= 1024) text += " (" + CountWithNoun(b, "byte", "bytes") + ")";
  return text;
}
