#pragma once
// Selected entries counted per uploader key, for top and areas. Entries are
// counted by the uploader field as stored (its length byte and characters,
// compared a word at a time), so the common entry costs a hash of two
// words and one probe, and is never upper-cased. Each stored form is
// upper-cased into its key once, when first met; an area's end folds the
// forms met in it into their keys' area counts, so "Sam Spade" and
// "SAM SPADE" in one area count it once.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/dir_entry.h"
#include "xferstat/key_table.h"

struct UploaderTotals {
  int64_t files = 0;
  int64_t bytes = 0;
  int64_t areas = 0;  // areas holding at least one of its counted entries
};

// Per field length, the words that keep the length byte and that many
// bytes after it.
struct UploaderFieldMasks {
  static_assert(std::endian::native == std::endian::little, "the masks keep the low bytes of each word");
  static constexpr size_t kWords = kUploaderWordBytes / 8;
  uint64_t words[kUploaderRoom + 1][kWords];
  constexpr UploaderFieldMasks() : words() {
    for (size_t length = 0; length <= kUploaderRoom; ++length)
      for (size_t byte = 0; byte <= length; ++byte) words[length][byte / 8] |= 0xffull << (8 * (byte % 8));
  }
};
inline constexpr UploaderFieldMasks kUploaderFieldMasks{};

class UploaderTally {
 public:
  // One selected entry (its 147-byte record) of `bytes`. The field's
  // words are read straight from the record and masked in registers. A
  // name under 16 bytes (nearly every handle) is its first two words: the
  // length byte in the first means a stored form whose first two words
  // match has nothing after them.
  void Count(const uint8_t* record, int64_t bytes) {
    const uint8_t* field = record + kUploaderOffset;
    size_t length = FieldLength(record, kUploaderOffset, kUploaderRoom);
    const uint64_t* mask = kUploaderFieldMasks.words[length];
    Words form;
    std::memcpy(&form[0], field, 8);
    std::memcpy(&form[1], field + 8, 8);
    form[0] &= mask[0];
    form[1] &= mask[1];
    uint32_t index;
    if (length < 16) {
      index = Find(Mix(form[0], form[1]), [&](const Words& w) { return w[0] == form[0] && w[1] == form[1]; },
                   [&]() -> const Words& {
                   std::memset(&form[2], 0, sizeof(uint64_t) * (kMaxWords - 2));
                   return form;
                 });
    } else {
      for (uint32_t i = 2; i + 1 < kMaxWords; ++i) {
        std::memcpy(&form[i], field + 8 * i, 8);
        form[i] &= mask[i];
      }
      uint16_t tail;  // the field's last 2 bytes end the record
      std::memcpy(&tail, field + 8 * (kMaxWords - 1), 2);
      form[kMaxWords - 1] = tail & mask[kMaxWords - 1];
      index = Find(FormHash(form), [&](const Words& w) { return Same(w, form); },
                   [&]() -> const Words& { return form; });
    }
    Counts& c = counts_[index];
    c.files += 1;
    c.bytes += bytes;
    if (c.area != area_) {
      c.area = area_;
      touched_.push_back(index);
    }
  }

  // Ends the area: every key counted in it has one more area. Returns the
  // number of those keys.
  int64_t EndArea();

  // The keys (upper-cased) and their totals, in the order first met.
  struct Row {
    const Text* key;
    UploaderTotals totals;
  };
  std::vector<Row> Rows();

 private:
  static constexpr uint32_t kMaxWords = UploaderFieldMasks::kWords;

  // A form of the field: its words, zero after the field's bytes.
  using Words = uint64_t[kMaxWords];
  static bool Same(const Words& a, const Words& b) {
    uint64_t diff = 0;
    for (uint32_t i = 0; i < kMaxWords; ++i) diff |= a[i] ^ b[i];
    return diff == 0;
  }
  // A stored form, in the table itself so that a look-up reads one line
  // of memory.
  struct alignas(64) Slot {
    Words words = {};
    uint32_t index = 0;  // 1 + the index into counts_; 0: an empty slot
  };
  struct Counts {
    int64_t files = 0;
    int64_t bytes = 0;
    uint64_t area = ~0ull;  // the last area it was counted in
    uint32_t key = 0;       // index into totals_ and keys_.entries()
  };

  // The words folded into two, each multiplied: a fixed number of steps,
  // and for a form of two words (the rest zero) Mix of those two.
  static uint64_t Mix(uint64_t x, uint64_t y) {
    uint64_t h = x * 0x9e3779b97f4a7c15ull ^ y * 0xff51afd7ed558ccdull;
    return h ^ (h >> 29);
  }
  static uint64_t FormHash(const Words& w) {
    auto rotate = [](uint64_t v, int by) { return v << by | v >> (64 - by); };
    return Mix(w[0] ^ rotate(w[2], 17) ^ rotate(w[4], 31) ^ rotate(w[6], 47),
               w[1] ^ rotate(w[3], 23) ^ rotate(w[5], 41));
  }
  // The index into counts_ of the form whose hash is `hash`, which `same`
  // tells from others; a form not met before is added as `complete`
  // returns it, every word filled in.
  template <class SameForm, class CompleteForm>
  uint32_t Find(uint64_t hash, SameForm same, CompleteForm complete);
  uint32_t Add(const Words& form, uint64_t hash);
  void Grow();

  std::vector<Slot> slots_ = std::vector<Slot>(64);
  size_t mask_ = 63;
  std::vector<Counts> counts_;     // per form, in the order first met
  std::vector<uint32_t> touched_;  // forms counted in the current area
  uint64_t area_ = 0;
  KeyTable<uint32_t> keys_;  // upper-cased key -> index into totals_
  std::vector<UploaderTotals> totals_;
  std::vector<uint64_t> key_area_;  // per key, the last area whose end counted it
};

template <class SameForm, class CompleteForm>
uint32_t UploaderTally::Find(uint64_t hash, SameForm same, CompleteForm complete) {
  const Slot* slot = slots_.data() + (hash & mask_);
  for (;;) {
    if (slot->index == 0) break;
    if (same(slot->words)) return slot->index - 1;
    if (++slot == slots_.data() + slots_.size()) slot = slots_.data();
  }
  return Add(complete(), hash);
}
