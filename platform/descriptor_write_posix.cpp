/*
 * Calls write until no bytes are left; a size of zero returns 0 without calling it.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_write.h"

int WriteAllToDescriptor(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}
