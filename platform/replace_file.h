#pragma once
// Replacing a file whole: the new bytes go to a fresh file of this run's
// own beside it, created exclusively, which is renamed over the old one
// only once everything is written. A failed or killed run leaves the old
// file as it was; a link at the name is replaced, never followed.

#include <cstddef>
#include <string>

struct ReplacementFile {
  int handle = -1;
  std::string path;       // the file to replace (a host path)
  std::string temp_path;  // the new file beside it
};

// Creates the new file. Returns 0 or an errno.
int CreateReplacement(ReplacementFile& file, const std::string& path);
// Writes all `size` bytes. Returns 0 or an errno.
int WriteReplacement(ReplacementFile& file, const char* data, size_t size);
// Closes the new file and renames it over the old one. Returns 0 or an
// errno; on failure the new file is removed.
int CommitReplacement(ReplacementFile& file);
// Closes and removes the new file; the old one stays.
void DiscardReplacement(ReplacementFile& file);
