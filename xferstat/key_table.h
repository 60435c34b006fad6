#pragma once
// Values keyed by a text (an upper-cased uploader key, a file name): open
// addressing over the key's hash, so a look-up costs one probe and one
// comparison in the common case, and no string is built unless the key is
// new.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/short_word.h"

// The hash of a key: a multiply per 8 bytes, not per byte, then a final
// mix, so that every byte reaches the low bits a table's index takes (a
// product's low bits see only its factors' low bits: without the mix,
// names that differ in their last letters of eight, such as F0000001.ZIP
// and F0000002.ZIP, fell into one run of slots).
inline uint64_t KeyHash(std::string_view key) {
  constexpr uint64_t kMultiplier = 0xff51afd7ed558ccdull;
  uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
  const char* p = key.data();
  size_t left = key.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kMultiplier;
  }
  if (left > 0) h = (h ^ LoadShortWord(p, left)) * kMultiplier;  // the last bytes, zero above
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ull;
  return h ^ (h >> 32);
}

template <class Value>
class KeyTable {
 public:
  using Entry = std::pair<std::string, Value>;

  // The value for `key` (whose KeyHash is `hash`), made on first use.
  Value& For(std::string_view key, uint64_t hash) {
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.index == 0) {
        entries_.emplace_back(std::string(key), Value{});
        slot = Slot{hash, static_cast<uint32_t>(entries_.size())};
        return entries_.back().second;
      }
      if (slot.hash == hash && entries_[slot.index - 1].first == key) return entries_[slot.index - 1].second;
    }
  }

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  struct Slot {
    uint64_t hash = 0;
    uint32_t index = 0;  // 1 + the entry's index; 0 is an empty slot
  };

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.index == 0) continue;
      size_t i = s.hash & mask;
      while (slots_[i].index != 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
};
