// The terminal and the faces' input, as the system gives them.

#include "terminal/terminal_device.h"

#include <poll.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

#include "platform/signals.h"

bool InputReadyNow(int fd) {
  struct pollfd ready = {fd, POLLIN, 0};
  // A hang-up or an error counts as ready too, so the caller's read gets to see it; a failed poll
  // (-1) reads as no input.
  return ::poll(&ready, 1, 0) > 0;
}

InputWait WaitForInputOrWake(int fd, int timeout_ms) {
  InputWait wait;
  struct pollfd fds[2] = {{fd, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout_ms);
  if (n < 0) {
    wait.failed = true;
    wait.error = errno;
    return wait;
  }
  wait.woken = fds[1].fd >= 0 && (fds[1].revents & POLLIN);
  // Any event counts, not just POLLIN, since poll reports hang-ups and errors unasked; after a
  // timeout both flags are false.
  wait.input = fds[0].revents != 0;
  return wait;
}

void DiscardTypedAhead(int fd) { ::tcflush(fd, TCIFLUSH); }

void TerminalSize(int fd, int* rows, int* cols) {
  struct winsize size = {};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0) {
    *rows = size.ws_row;
    *cols = size.ws_col;
  } else {
    *rows = *cols = 0;
  }
}

// The stream takes over `fd`: closing it closes the descriptor as well.
std::FILE* DescriptorStream(int fd) { return ::fdopen(fd, "w"); }
