#pragma once
// A number's decimal digits written straight into an output, right-aligned
// in a column: numbers below 10^8 (every size a listing can hold) are
// made eight digits at once in one word, without a division per pair of
// digits.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

// The characters std::to_chars writes for `value`.
inline size_t DecimalLength(int64_t value) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t length = value < 0 ? 2 : 1;
  for (uint64_t next = 10; magnitude >= next; next *= 10) {
    ++length;
    if (length == 20) break;  // 10^19 is the last power of ten below 2^64
  }
  return length;
}

// The eight digits of `value` (below 10^8, leading zeros included) as the
// bytes of a word, the first digit lowest; 0 to 9 each, not yet ASCII.
inline uint64_t EightDigits(uint32_t value) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  // Four digits in each half, then two in each quarter, then one a byte:
  // x / 100 is (x * 10486) >> 20 below 10^4, y / 10 is (y * 103) >> 10
  // below 100, and no product reaches the next part of the word.
  const uint64_t halves = value / 10000 | static_cast<uint64_t>(value % 10000) << 32;
  const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007f0000007full;
  const uint64_t quarters = hundreds | (halves - hundreds * 100) << 16;
  const uint64_t tens = ((quarters * 103) >> 10) & 0x000f000f000f000full;
  return tens | (quarters - tens * 10) << 8;
}

// Writes `value` at `p` as std::to_chars does, after blanks that fill
// `width` columns when it is shorter; returns the end. `p` has room for
// the width or 20 characters, whichever is more, and 8 more past them.
inline char* PutDecimalRight(char* p, int64_t value, size_t width) {
  if (value >= 0 && value < 100000000 && width <= 8) {
    // The eight places with blanks for the zeros before the first digit
    // that is not (the last place stays a digit), of which the last
    // `width` are written, or every digit when there are more.
    const uint64_t digits = EightDigits(static_cast<uint32_t>(value));
    const size_t zeros = static_cast<size_t>(std::countr_zero(digits | uint64_t{1} << 56)) / 8;
    const uint64_t leading = zeros == 0 ? 0 : ~0ull >> (64 - 8 * zeros);
    const uint64_t places = ((digits | 0x3030303030303030ull) & ~leading) | (0x2020202020202020ull & leading);
    const size_t skipped = zeros < 8 - width ? zeros : 8 - width;
    const uint64_t shown = places >> (8 * skipped);
    std::memcpy(p, &shown, 8);
    return p + (8 - skipped);
  }
  const size_t length = DecimalLength(value);
  if (length < width) {
    std::memset(p, ' ', width - length);
    p += width - length;
  }
  return std::to_chars(p, p + length, value).ptr;
}
