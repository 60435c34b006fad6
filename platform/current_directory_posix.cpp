#include "platform/current_directory.h"

#include <unistd.h>

#include <cstdlib>

std::string CurrentDirectory() {
  // getcwd with no buffer allocates one of the size it needs.
  char* path = ::getcwd(nullptr, 0);
  if (path == nullptr) return "";
  std::string result = path;
  std::free(path);
  return result;
}
