#pragma once
// A few bytes as one word, for code that tests or hashes text a word at a
// time: no copy of variable length, which would be a call.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The `n` bytes at `p` (1 to 8) as the low bytes of a word, zero above.
// Two loads that may overlap, whose common bytes are the same.
inline uint64_t LoadShortWord(const char* p, size_t n) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  if (n >= 4) {
    uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    return low | static_cast<uint64_t>(high) << (8 * (n - 4));
  }
  const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<uint8_t>(p[i])); };
  return byte(0) | byte(n / 2) << (8 * (n / 2)) | byte(n - 1) << (8 * (n - 1));
}
