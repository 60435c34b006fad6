// The index of each directory's names, matched without regard to ASCII case.

#include "dos/directory_index.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dos/directory_index_posix.h"

namespace {

// File timestamps come from a clock that can lag the fine one by a tick: a
// directory whose times both stand this close to its read may change again
// with the same times, so its index is read again at the next look-up.
constexpr int64_t kTimestampSlackNs = 50'000'000;

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool EqualIgnoringCase(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// A hash of the upper-cased name, mixed at the end so that names differing
// only in their last characters spread over the table.
uint64_t UpperCaseHash(std::string_view name) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : name) h = (h ^ static_cast<unsigned char>(AsciiUpper(c))) * 0x100000001b3ULL;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

// A place in the table: the entry whose name it holds, in `names`. An
// upper-cased name that several entries share has one place, holding the
// first of them in byte order.
struct Slot {
  uint32_t offset = 0;
  uint16_t length = 0;  // 0: an empty place (no entry has an empty name)
  uint16_t tag = 0;     // the hash's top bits, to pass most other names by
};

struct DirectoryIndex {
  DirectoryState state;
  bool trusted = false;  // state old enough at the read to show any later change
  std::string names;     // every entry's name, back to back
  std::vector<Slot> slots;  // open addressing, a power of two, at most half full
  // Every entry whose upper-cased name more than one entry shares, so an
  // exact match is told from the first one.
  std::unordered_set<std::string> shared;

  std::string_view NameAt(const Slot& slot) const { return {names.data() + slot.offset, slot.length}; }

  // The place of `name`'s upper-cased form: the slot that holds it, or the
  // empty one where it would go.
  size_t PlaceOf(std::string_view name, uint64_t hash) const {
    const size_t mask = slots.size() - 1;
    const uint16_t tag = static_cast<uint16_t>(hash >> 48);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots[i];
      if (slot.length == 0) return i;
      if (slot.tag == tag && slot.length == name.size() &&
          EqualIgnoringCase(names.data() + slot.offset, name.data(), name.size()))
        return i;
    }
  }
};

struct Span {
  uint32_t offset;
  uint16_t length;
};

// `state` was taken before the entries are read, so a change made while
// they are read shows as a changed state at the next look-up. Returns an
// errno; a read that fails part way leaves an index not to be kept.
int ReadDirectory(const std::string& dir, const DirectoryState& state, DirectoryIndex* index) {
  const int64_t now_ns = RealTimeNowNs();
  index->state = state;
  index->names.clear();
  index->slots.clear();
  index->shared.clear();
  // The names first, so the table is sized once for all of them.
  std::vector<Span> spans;
  bool too_large = false;
  int read_errno = ReadDirectoryEntries(dir, [&](std::string_view entry) {
    if (entry.empty() || too_large) return;
    if (entry.size() > std::numeric_limits<uint16_t>::max() ||
        index->names.size() + entry.size() > std::numeric_limits<uint32_t>::max()) {
      too_large = true;
      return;
    }
    spans.push_back({static_cast<uint32_t>(index->names.size()), static_cast<uint16_t>(entry.size())});
    index->names.append(entry);
  });
  if (read_errno == 0 && too_large) read_errno = ENOMEM;
  if (read_errno != 0) return read_errno;
  size_t size = 16;
  while (size < 2 * spans.size()) size *= 2;
  index->slots.assign(size, Slot{});
  for (const Span& span : spans) {
    const std::string_view name(index->names.data() + span.offset, span.length);
    const uint64_t hash = UpperCaseHash(name);
    Slot* slot = &index->slots[index->PlaceOf(name, hash)];
    if (slot->length == 0) {
      *slot = Slot{span.offset, span.length, static_cast<uint16_t>(hash >> 48)};
      continue;
    }
    const std::string_view first = index->NameAt(*slot);
    index->shared.emplace(first);
    index->shared.emplace(name);
    if (name < first) slot->offset = span.offset;
  }
  // A change sets both times to the clock's tick: it shows unless both
  // already stood at that tick.
  index->trusted = std::min(state.mtime_ns, state.ctime_ns) + kTimestampSlackNs < now_ns;
  return 0;
}

struct Indexes {
  std::mutex lock;
  std::unordered_map<std::string, DirectoryIndex> by_dir;
  long reads = 0;
};

// Never destroyed: a read-ahead thread may still look a name up while the
// process exits.
Indexes& TheIndexes() {
  static Indexes* indexes = new Indexes;
  return *indexes;
}

// The entry `index` gives for `name`, false when it has none.
bool Lookup(const DirectoryIndex& index, const std::string& name, std::string* entry) {
  if (name.empty() || index.slots.empty()) return false;
  const Slot* slot = &index.slots[index.PlaceOf(name, UpperCaseHash(name))];
  if (slot->length == 0) return false;
  const std::string_view first = index.NameAt(*slot);
  if (first == name || (!index.shared.empty() && index.shared.count(name) != 0))
    *entry = name;
  else
    entry->assign(first);
  return true;
}

}  // namespace

bool MatchDirectoryEntry(const std::string& dir_name, const std::string& name, std::string* entry,
                         bool trust_a_match, int* read_errno) {
  static const std::string kCurrentDirectory = ".";
  int unused_errno = 0;
  int& failure = read_errno != nullptr ? *read_errno : unused_errno;
  failure = 0;
  const std::string& dir = dir_name.empty() ? kCurrentDirectory : dir_name;
  Indexes& indexes = TheIndexes();
  if (trust_a_match) {
    std::lock_guard<std::mutex> hold(indexes.lock);
    auto it = indexes.by_dir.find(dir);
    if (it != indexes.by_dir.end() && it->second.trusted && Lookup(it->second, name, entry)) return true;
  }
  DirectoryState state;
  if ((failure = DirectoryStateOf(dir, &state)) != 0) return false;
  std::lock_guard<std::mutex> hold(indexes.lock);
  DirectoryIndex& index = indexes.by_dir[dir];
  if (!index.trusted || !(index.state == state)) {
    ++indexes.reads;
    if ((failure = ReadDirectory(dir, state, &index)) != 0) {
      indexes.by_dir.erase(dir);
      return false;
    }
  }
  return Lookup(index, name, entry);
}

long DirectoryReadsForTest() {
  Indexes& indexes = TheIndexes();
  std::lock_guard<std::mutex> hold(indexes.lock);
  return indexes.reads;
}
