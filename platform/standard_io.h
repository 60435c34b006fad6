#pragma once
// The process's standard streams and environment, for a command that
// writes its report to standard output and its notes to standard error.

#include <cstddef>
#include <string_view>

bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();
// Standard output is a pipe, a FIFO or a socket: a reader such as a pager
// that may share the terminal with standard error.
bool StandardOutputIsPipe();
// The columns of the terminal on standard output; 0 when it is none or
// does not say.
int StandardOutputColumns();
// Writes all of `text` to standard error; a failure is ignored.
void WriteStandardError(std::string_view text);
// Writes all `size` bytes to standard output; returns 0 or an errno.
int WriteStandardOutput(const char* data, size_t size);
// The value of an environment variable, or nullptr when it is unset.
const char* EnvironmentValue(const char* name);
