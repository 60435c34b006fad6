#pragma once
// What the faces ask the system of the terminal and of the input they read
// (terminal_device_posix.cpp): whether input waits, a wait for it or for a
// signal, typed-ahead keys discarded, the window's size, a stream to draw
// through.

#include <cstdio>

// Whether input is waiting on `fd`; never blocks.
bool InputReadyNow(int fd);

// How a wait for input ended.
struct InputWait {
  bool failed = false;  // the wait itself failed; `error` is its errno (EINTR: a signal)
  int error = 0;
  bool woken = false;  // the signal wake descriptor (platform/signals.h) is readable
  bool input = false;  // `fd` has input, a hang-up or an error
};
// Waits up to `timeout_ms` (-1: without end) until `fd` has input or the
// signal wake descriptor, when there is one, is readable.
InputWait WaitForInputOrWake(int fd, int timeout_ms);

// Drops what was typed on terminal `fd` and not yet read, so it does not
// reach the shell.
void DiscardTypedAhead(int fd);

// The size of terminal `fd` as the kernel has it; 0 x 0 when unknown.
void TerminalSize(int fd, int* rows, int* cols);

// A stream that writes to `fd`; null when none can be made.
std::FILE* DescriptorStream(int fd);
