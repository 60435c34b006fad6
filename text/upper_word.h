#pragma once
// Eight bytes upper-cased at once, as UpperCaseByte does one: 'a' to 'z'
// become 'A' to 'Z', every other byte (0x80 and above included) stays.

#include <cstdint>

// The usual bit tricks on a 64-bit word: each byte's low seven bits plus
// a constant below 0x80 carries into no other byte.
inline uint64_t UpperCaseWord(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t low = w & ~kHigh;
  const uint64_t from_a = low + kOnes * (0x80 - 'a');      // high bit set from 'a' up
  const uint64_t past_z = low + kOnes * (0x80 - 'z' - 1);  // high bit set past 'z'
  const uint64_t lower = from_a & ~past_z & ~w & kHigh;     // and the byte itself below 0x80
  return w ^ (lower >> 2);                                  // 0x80 >> 2 is the case bit, 0x20
}
