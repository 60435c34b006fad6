/*
 * Turns one read call into an outcome: a positive count appends, EINTR and EAGAIN report nothing,
 * anything else ends the input.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/input_read.h"

InputRead AppendInput(int fd, std::string& input) {
  char buffer[4096];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    input.append(buffer, static_cast<size_t>(n));
    return InputRead::kBytes;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) return InputRead::kEnded;
  return InputRead::kNothing;
}
