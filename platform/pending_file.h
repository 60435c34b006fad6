#pragma once
// A file that replaces another in one step: written under a name of its own
// beside the one it is to take, then renamed over it. Whatever was at that
// name (a file, a link planted there, another run's report) is replaced, not
// written through, and stays whole until the rename.

#include <string>

struct PendingFile {
  int fd = -1;
  std::string path;         // the name it is written under
  std::string final_path;   // the name it takes when published
  bool published = false;
};

// Creates `<final_path>.<process id>.tmp` (another number after the id when
// that is taken; the end of a name too long for the suffix cut off) exclusively, never through a link, for writing. Fails with
// EISDIR when `final_path` is a directory. Returns an errno.
int CreatePendingFile(const std::string& final_path, PendingFile* file);
// Renames the file over its final name; a second call does nothing.
int PublishPendingFile(PendingFile& file);
// The name of the file a failed PublishPendingFile left for `final_path`,
// when that file is still there; "" otherwise. The bytes meant for
// `final_path` are in it.
std::string UnpublishedPendingPath(const std::string& final_path);
