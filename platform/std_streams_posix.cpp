/*
 * Tests the standard descriptors for a terminal, looks up environment variables, and sends the
 * writes to both streams through one loop that ends with 0 or an errno.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/std_streams.h"

namespace {

int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than asked: 3 of 10 leaves 7 for the next pass.
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
void WriteStandardError(std::string_view text) { WriteAll(STDERR_FILENO, text.data(), text.size()); }
int WriteStandardOutput(const char* data, size_t size) { return WriteAll(STDOUT_FILENO, data, size); }
const char* EnvironmentValue(const char* name) { return std::getenv(name); }
