/*
 * Answers questions about the standard descriptors and the environment by asking the system at
 * each call, with no state kept between calls. Both writes go through WriteAllToDescriptor.
 */
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/descriptor_write.h"
#include "platform/standard_io.h"

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }
bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
bool StandardOutputIsPipe() {
  struct stat st {};
  // When fstat fails, as on a closed descriptor, the answer is false and st is not consulted.
  return ::fstat(STDOUT_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}
void WriteStandardError(std::string_view text) { WriteAllToDescriptor(STDERR_FILENO, text.data(), text.size()); }
int WriteStandardOutput(const char* data, size_t size) { return WriteAllToDescriptor(STDOUT_FILENO, data, size); }
int StandardOutputColumns() {
  struct winsize size {};
  return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}
const char* EnvironmentValue(const char* name) { return std::getenv(name); }
