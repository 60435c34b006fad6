#include "xferstat/memory_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/read_ahead.h"
#include "platform/replace_file.h"

namespace {

constexpr int kFailed = 2;

// Only calls that need no memory: the line is put together in place, and
// the progress line, if one is drawn, is overwritten first.
void OnAllocationFailure() {
  if (OnReadAheadThread()) throw std::bad_alloc();
  std::set_new_handler(nullptr);
  RemoveReplacementInHandler();
  char line[128] = "xferstat: ";
  std::strncat(line, std::strerror(ENOMEM), sizeof line - std::strlen(line) - 2);
  std::strcat(line, "\n");
  if (::isatty(STDERR_FILENO)) {
    static const char kClear[] = "\r\033[K";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kClear, sizeof kClear - 1);
  }
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line, std::strlen(line));
  std::_Exit(kFailed);
}

}  // namespace

XferstatMemoryEnd::XferstatMemoryEnd() { std::set_new_handler(OnAllocationFailure); }
