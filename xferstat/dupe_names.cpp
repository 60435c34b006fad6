#include "xferstat/dupe_names.h"

#include <cstring>

#include "xferstat/key_table.h"

// The tag is the hash's high bits that the slot's index leaves room for.
uint32_t DupeNames::Tag(uint64_t hash) const {
  if (index_bits_ >= 32) return 0;
  return static_cast<uint32_t>(hash >> 32) >> index_bits_ << index_bits_;
}

DupeName& DupeNames::For(std::string_view name, uint64_t hash, const DupeName& first, bool* made) {
  // Three quarters full at most: with the tags, a longer probe still reads
  // no record it does not need.
  if ((names_.size() + 1) * 4 > slots_.size() * 3) Grow();
  const uint32_t tag = Tag(hash);
  const uint32_t index_mask = index_bits_ >= 32 ? ~0u : (1u << index_bits_) - 1;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t slot = slots_[i];
    if (slot == 0) {
      DupeName& record = names_.push_back(first);
      std::memcpy(record.name, name.data(), name.size());
      record.length = static_cast<uint8_t>(name.size());
      slots_[i] = static_cast<uint32_t>(names_.size()) | tag;
      *made = true;
      return record;
    }
    if ((slot & ~index_mask) != tag) continue;
    DupeName& record = names_[(slot & index_mask) - 1];
    if (record.Name() == name) {
      *made = false;
      return record;
    }
  }
}

void DupeNames::Grow() {
  index_bits_ = slots_.empty() ? 10 : index_bits_ + 1;
  slots_.clear();
  slots_.shrink_to_fit();  // the old table goes before the new one is made
  slots_.assign(size_t{1} << index_bits_, 0);
  const size_t mask = slots_.size() - 1;
  // The names are read in order, their slots at random: each slot is asked
  // for kAhead names before it is written.
  constexpr size_t kAhead = 16;
  uint64_t hashes[kAhead];
  const size_t count = names_.size();
  const auto fetch = [&](size_t n) {
    hashes[n % kAhead] = KeyHash(names_[n].Name());
    __builtin_prefetch(&slots_[hashes[n % kAhead] & mask], 1);
  };
  for (size_t n = 0; n < count && n < kAhead; ++n) fetch(n);
  for (size_t n = 0; n < count; ++n) {
    const uint64_t hash = hashes[n % kAhead];
    if (n + kAhead < count) fetch(n + kAhead);
    size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<uint32_t>(n + 1) | Tag(hash);
  }
}
