#pragma once
// Replacing a file whole, for a command's -o: the bytes go to a pending
// file beside it (pending_file.h), renamed over it once everything is
// written and closed. A failed run, or one ended by a signal of
// ending_signals.h, leaves the old file as it was and the new one removed.
//
// What is at the name decides how it is written:
// - the names of a descriptor (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N) mean that descriptor, whatever it is open on;
// - a character device or a FIFO there itself (not through a link) is
//   opened and written as it is; a FIFO's open waits for its reader;
// - a block device is refused;
// - anything else (nothing, a file, a symbolic link wherever it points)
//   is replaced by the new file.

#include <cstddef>
#include <string>

#include "platform/pending_file.h"

struct ReplacementFile {
  PendingFile pending;
  int direct_fd = -1;         // the descriptor, device or FIFO written to, or -1
  bool owns_direct = false;   // whether direct_fd was opened here (and is closed here)
};

// The descriptor that `name` means (see above), with repeated and `.`
// components ignored; false for any other name.
bool DescriptorOfOutputName(const std::string& name, int* fd);
// Creates the new file beside `path` (a host path), or opens what is
// written as it is. Returns 0, an errno or kIsABlockDevice.
int CreateReplacement(ReplacementFile& file, const std::string& path);
// Writes all `size` bytes. Returns 0 or an errno.
int WriteReplacement(ReplacementFile& file, const char* data, size_t size);
// Closes the new file and renames it over the old one. Returns 0 or an
// errno, *rename_failed saying whether the rename was what failed (the
// old file is then still there, as it was); on failure the new file is
// removed.
int CommitReplacement(ReplacementFile& file, bool* rename_failed);
// Closes and removes the new file; the old one stays.
void DiscardReplacement(ReplacementFile& file);
// Removes the new file from inside a handler (the allocator's, when memory
// runs out): async-signal-safe calls only. The old file stays.
void RemoveReplacementInHandler();
