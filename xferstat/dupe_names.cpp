#include "xferstat/dupe_names.h"

#include <algorithm>
#include <bit>

DupeEntry& DupeEntries::Add(uint64_t hash) {
  const auto index = static_cast<uint32_t>(entries_.size());
  List& list = lists_[hash >> (64 - kListBits)];
  if (list.last == 0 || list.count == kChunkHashes) {
    Chunk& fresh = chunks_.push_back_unset();
    fresh.next = 0;
    const auto made = static_cast<uint32_t>(chunks_.size());
    (list.last == 0 ? list.first : chunks_[list.last - 1].next) = made;
    list.last = made;
    list.count = 0;
  }
  chunks_[list.last - 1].hashed[list.count++] = Hashed{static_cast<uint32_t>(hash), index};
  ++list.size;
  return entries_.push_back_unset();
}

RepeatedNames DupeEntries::Repeated() const {
  struct Group {
    uint32_t start;  // in `places`
    uint32_t count;
  };
  std::vector<Group> groups;
  std::vector<uint32_t> places;  // each group's entries in the order met, group after group
  std::vector<uint64_t> seen, twice;  // a list's filter: bits marked once, and again
  std::vector<Hashed> hashed;         // the entries of a list that may share a name, in the order met
  std::vector<uint32_t> slots;  // a local table: 1 + a position in `hashed`, 0 empty
  std::vector<uint32_t> head;   // a position's first position of the same name
  std::vector<uint32_t> count;  // at a first position: how many share its name
  std::vector<uint32_t> next;   // at a first position of a repeated name: its group's next place
  const auto same_name = [this](uint32_t a, uint32_t b) {
    const DupeEntry& x = entries_[a];
    const DupeEntry& y = entries_[b];
    return x.length == y.length && std::memcmp(x.name, y.name, kFileNameRoom) == 0;
  };
  for (const List& list : lists_) {
    if (list.size < 2) continue;
    const auto each = [&](auto&& take) {
      for (uint32_t c = list.first; c != 0; c = chunks_[c - 1].next) {
        const Chunk& chunk = chunks_[c - 1];
        const size_t count = c == list.last ? list.count : kChunkHashes;
        for (size_t k = 0; k < count; ++k) take(chunk.hashed[k]);
      }
    };
    // Each hash marks a bit of a filter of eight bits an entry or more
    // (its top bits choose it; the table below takes the low ones). Only
    // the entries whose bit another one marked too can share a name, and
    // only they go on: about one in nine when every name is distinct.
    const int filter_log = std::max(6, static_cast<int>(std::bit_width(list.size - 1u)) + 3);
    seen.assign(size_t{1} << (filter_log - 6), 0);
    twice.assign(seen.size(), 0);
    const auto bit_of = [filter_log](uint32_t hash) { return hash >> (32 - filter_log); };
    each([&](const Hashed& h) {
      const uint32_t bit = bit_of(h.hash);
      twice[bit >> 6] |= seen[bit >> 6] & uint64_t{1} << (bit & 63);
      seen[bit >> 6] |= uint64_t{1} << (bit & 63);
    });
    hashed.clear();
    each([&](const Hashed& h) {
      const uint32_t bit = bit_of(h.hash);
      if ((twice[bit >> 6] >> (bit & 63) & 1) != 0) hashed.push_back(h);
    });
    const size_t n = hashed.size();
    if (n < 2) continue;
    // Half full at most; the positions go in the order met, so each name's
    // first position is its head.
    slots.assign(std::bit_ceil(2 * n), 0);
    head.resize(n);
    count.assign(n, 0);
    const size_t mask = slots.size() - 1;
    bool repeated = false;
    for (size_t j = 0; j < n; ++j) {
      const Hashed here = hashed[j];
      for (size_t i = here.hash & mask;; i = (i + 1) & mask) {
        const uint32_t slot = slots[i];
        if (slot == 0) {
          slots[i] = static_cast<uint32_t>(j + 1);
          head[j] = static_cast<uint32_t>(j);
          count[j] = 1;
          break;
        }
        const Hashed& other = hashed[slot - 1];
        if (other.hash == here.hash && same_name(other.entry, here.entry)) {
          head[j] = slot - 1;
          ++count[slot - 1];
          repeated = true;
          break;
        }
      }
    }
    if (!repeated) continue;
    next.resize(n);
    for (size_t j = 0; j < n; ++j) {
      const uint32_t h = head[j];
      if (count[h] < 2) continue;
      if (h == j) {
        groups.push_back(Group{static_cast<uint32_t>(places.size()), count[j]});
        next[j] = static_cast<uint32_t>(places.size());
        places.resize(places.size() + count[j]);
      }
      places[next[h]++] = hashed[j].entry;
    }
  }
  std::sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
    return entries_[places[a.start]].Name() < entries_[places[b.start]].Name();
  });
  RepeatedNames repeated;
  repeated.entries.reserve(places.size());
  repeated.starts.reserve(groups.size() + 1);
  for (const Group& g : groups) {
    repeated.starts.push_back(static_cast<uint32_t>(repeated.entries.size()));
    repeated.entries.insert(repeated.entries.end(), places.begin() + g.start, places.begin() + g.start + g.count);
  }
  repeated.starts.push_back(static_cast<uint32_t>(repeated.entries.size()));
  return repeated;
}
