// Directories as the system resolves them.

#include "dos/dos_path_posix.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

std::string ResolvedPath(const std::string& dir) {
  char buffer[PATH_MAX];
  // realpath fails on an empty string, so "" is passed as ".".
  return ::realpath(dir.empty() ? "." : dir.c_str(), buffer) != nullptr ? buffer : "";
}

bool CurrentDirectoryWithinPathMax(std::string* cwd) {
  char buffer[PATH_MAX];
  // A longer path fails with ERANGE, and `*cwd` keeps its old value.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return false;
  *cwd = buffer;
  return true;
}
