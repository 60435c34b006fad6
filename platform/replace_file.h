#pragma once
// Replacing a file whole, for a command's -o: the bytes go to a pending
// file beside it (pending_file.h), renamed over it once everything is
// written and closed. A failed run, or one ended by a signal of
// ending_signals.h, leaves the old file as it was and the new one removed.

#include <cstddef>
#include <string>

#include "platform/pending_file.h"

struct ReplacementFile {
  PendingFile pending;
  int direct_fd = -1;  // the device or FIFO written to, or -1
};

// Creates the new file beside `path` (a host path). Returns 0 or an errno.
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
