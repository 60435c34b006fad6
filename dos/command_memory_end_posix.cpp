/*
 * Ends the process when operator new fails outside a read-ahead thread, through a handler that
 * reads the name and exit code the constructor stored before installing it.
 */
#include "dos/command_memory_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dos/read_ahead.h"
#include "platform/ending_signals.h"

namespace {

const char* program_name = "";
int failure_code = 1;

// Only calls that need no memory: the line is put together in place.
void OnAllocationFailure() {
  if (OnReadAheadThread()) throw std::bad_alloc();
  // An allocation failing during the undo now throws instead of re-entering this handler.
  std::set_new_handler(nullptr);
  UndoHalfDoneInHandler();
  char line[128] = "";
  std::strncat(line, program_name, 32);
  std::strcat(line, ": ");
  // Leaves room for the newline and the terminating NUL.
  std::strncat(line, std::strerror(ENOMEM), sizeof line - std::strlen(line) - 2);
  std::strcat(line, "\n");
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line, std::strlen(line));
  std::_Exit(failure_code);
}

}  // namespace

CommandMemoryEnd::CommandMemoryEnd(const char* program, int exit_code) {
  program_name = program;
  failure_code = exit_code;
  std::set_new_handler(OnAllocationFailure);
}
