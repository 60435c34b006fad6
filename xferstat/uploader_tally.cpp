/*
 * Holds the slower half of the tally: taking in a stored form on first sight, growing the probe
 * table, closing an area and building the rows. Several forms may share one key, so files and
 * bytes gather per form and are folded into keys only in Rows, while areas are counted per key as
 * each area ends.
 */
#include "xferstat/uploader_tally.h"

#include "text/text_helpers.h"

// A form not met before: its key found or made, then a slot for it (the
// table kept at most half full).
uint32_t UploaderTally::Add(const Words& form, uint64_t hash) {
  Text key = UpperCase(FieldText(reinterpret_cast<const uint8_t*>(form), 0, kUploaderRoom));
  size_t before = keys_.entries().size();
  uint32_t& key_index = keys_.For(key, KeyHash(key));
  // A longer key list means the key is new, so totals_ and key_area_ grow with it and one index
  // serves all three.
  if (keys_.entries().size() != before) {
    key_index = static_cast<uint32_t>(totals_.size());
    totals_.emplace_back();
    key_area_.push_back(~0ull);
  }
  Counts counts;
  counts.key = key_index;
  counts_.push_back(counts);
  // Growing comes before the probe because it changes mask_; the 33rd form turns 64 slots into
  // 128.
  if (counts_.size() * 2 > slots_.size()) Grow();
  size_t i = hash & mask_;
  while (slots_[i].index != 0) i = (i + 1) & mask_;
  std::memcpy(slots_[i].words, form, sizeof(Words));
  slots_[i].index = static_cast<uint32_t>(counts_.size());
  return slots_[i].index - 1;
}

void UploaderTally::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{});
  mask_ = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.index == 0) continue;
    // Gives the same value Count used for a short form, whose later words are zero.
    size_t i = FormHash(s.words) & mask_;
    while (slots_[i].index != 0) i = (i + 1) & mask_;
    slots_[i] = s;
  }
}

int64_t UploaderTally::EndArea() {
  int64_t keys = 0;
  for (uint32_t index : touched_) {
    uint32_t key = counts_[index].key;
    // A second spelling of a key already counted in this area adds nothing.
    if (key_area_[key] == area_) continue;
    key_area_[key] = area_;
    totals_[key].areas += 1;
    ++keys;
  }
  touched_.clear();
  ++area_;
  return keys;
}

std::vector<UploaderTally::Row> UploaderTally::Rows() {
  if (!touched_.empty()) EndArea();
  std::vector<UploaderTotals> totals = totals_;
  for (const Counts& c : counts_) {
    totals[c.key].files += c.files;
    totals[c.key].bytes += c.bytes;
  }
  std::vector<Row> rows;
  rows.reserve(totals.size());
  for (size_t i = 0; i < totals.size(); ++i) rows.push_back(Row{&keys_.entries()[i].first, totals[i]});
  return rows;
}
