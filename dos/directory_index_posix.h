#pragma once
// What the directory index asks the system (directory_index_posix.cpp):
// a directory's state and its entries.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What tells a directory changed since it was read.
struct DirectoryState {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  int64_t size = 0;
  bool operator==(const DirectoryState&) const = default;
};

// The state of `dir`; returns an errno.
int DirectoryStateOf(const std::string& dir, DirectoryState* state);

// The real-time clock now, in nanoseconds.
int64_t RealTimeNowNs();

// Opens `dir` and hands each entry but "." and ".." to `entry`, in the
// order the system gives them. Returns an errno: that of the open, before
// any entry, or of a read that failed part way.
int ReadDirectoryEntries(const std::string& dir, const std::function<void(std::string_view)>& entry);
