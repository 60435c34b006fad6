// Fills closed standard descriptors with /dev/null.

#include "platform/closed_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A descriptor to stand in for a closed one: /dev/null, or where that cannot
// be opened, the read end of a pipe whose write end is closed (reads end at
// once there too).
int OpenStandIn() {
  int fd = ::open("/dev/null", O_RDONLY | O_NOCTTY);
  if (fd >= 0) return fd;
  int ends[2];
  if (::pipe(ends) != 0) return -1;
  ::close(ends[1]);
  return ends[0];
}

}  // namespace

void OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is taken, which is `fd`: the lower ones are open.
    int stand_in = OpenStandIn();
    if (stand_in >= 0 && stand_in != fd) {
      ::dup2(stand_in, fd);
      ::close(stand_in);
    }
  }
}

void EndStandardInput() {
  int stand_in = OpenStandIn();
  if (stand_in < 0) return;
  ::dup2(stand_in, STDIN_FILENO);
  ::close(stand_in);
}

bool StandardOutputIsClosed() { return ::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF; }
