// The index of each directory's names, upper-cased.

#include "dos/directory_index.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "dos/directory_index_posix.h"
#include "text/text_helpers.h"

namespace {

// File timestamps come from a clock that can lag the fine one by a tick: a
// directory whose times both stand this close to its read may change again
// with the same times, so its index is read again at the next look-up.
constexpr int64_t kTimestampSlackNs = 50'000'000;

struct DirectoryIndex {
  DirectoryState state;
  bool trusted = false;  // state old enough at the read to show any later change
  // The first entry in byte order for each upper-cased name.
  std::unordered_map<std::string, std::string> first_by_upper;
  // Every entry whose upper-cased name more than one entry shares, so an
  // exact match is told from the first one.
  std::unordered_set<std::string> shared;
};

// `state` was taken before the entries are read, so a change made while
// they are read shows as a changed state at the next look-up. Returns an
// errno; a read that fails part way leaves an index not to be kept.
int ReadDirectory(const std::string& dir, const DirectoryState& state, DirectoryIndex* index) {
  const int64_t now_ns = RealTimeNowNs();
  index->state = state;
  index->first_by_upper.clear();
  index->shared.clear();
  int read_errno = ReadDirectoryEntries(dir, [index](const std::string& entry) {
    auto [it, added] = index->first_by_upper.try_emplace(UpperCase(entry), entry);
    if (added) return;
    index->shared.insert(it->second);
    index->shared.insert(entry);
    if (entry < it->second) it->second = entry;
  });
  if (read_errno != 0) return read_errno;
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

}  // namespace

namespace {

// The entry `index` gives for `name`, false when it has none.
bool Lookup(const DirectoryIndex& index, const std::string& name, std::string* entry) {
  auto found = index.first_by_upper.find(UpperCase(name));
  if (found == index.first_by_upper.end()) return false;
  *entry = (found->second == name || index.shared.count(name) != 0) ? name : found->second;
  return true;
}

}  // namespace

bool MatchDirectoryEntry(const std::string& dir_name, const std::string& name, std::string* entry,
                         bool trust_a_match, int* read_errno) {
  int unused_errno = 0;
  int& failure = read_errno != nullptr ? *read_errno : unused_errno;
  failure = 0;
  const std::string dir = dir_name.empty() ? "." : dir_name;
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
