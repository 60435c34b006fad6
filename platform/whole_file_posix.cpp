/*
 * Opens the path and checks the open descriptor, not the path, so what was tested is what is read;
 * err decides whether the loop runs at all.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int ReadWholeFile(const std::string& path, size_t limit, std::string* bytes) {
  // O_NONBLOCK: a FIFO's open must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  } else if (static_cast<uint64_t>(st.st_size) > limit) {
    err = EFBIG;
  }
  bytes->clear();
  char buffer[65536];
  while (err == 0) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) err = errno;
    if (got <= 0) break;
    bytes->append(buffer, static_cast<size_t>(got));
    // The file can grow after fstat, so the limit is tested again after each append.
    if (bytes->size() > limit) err = EFBIG;
  }
  ::close(fd);
  return err;
}
