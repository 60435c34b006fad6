#pragma once
// 64-bit keys sorted in four passes of 16 bits each (least significant
// first), through a second buffer as large as the keys: linear in their
// number, for the large arrays of hashes a walk collects.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

inline void RadixSort(std::vector<uint64_t>& keys) {
  constexpr int kBits = 16;
  constexpr size_t kBuckets = size_t{1} << kBits;
  std::vector<uint64_t> other(keys.size());
  std::vector<size_t> start(kBuckets);
  for (int shift = 0; shift < 64; shift += kBits) {
    std::fill(start.begin(), start.end(), 0);
    for (uint64_t k : keys) ++start[(k >> shift) & (kBuckets - 1)];
    size_t at = 0;
    for (size_t& s : start) at += std::exchange(s, at);
    for (uint64_t k : keys) other[start[(k >> shift) & (kBuckets - 1)]++] = k;
    keys.swap(other);
  }
}
