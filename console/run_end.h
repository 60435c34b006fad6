#pragma once
// The one way the run ends, whatever the exit code: flush the report,
// restore the console face, show the screen's text, exit.

#include <string>

#include "dos/file_failure_line.h"

// The exit codes the program decides itself; a failed write, size query or
// seek ends with its DOS error number, a signal n with 128 + n.
constexpr int kExitFinished = 0;         // the report was written
constexpr int kExitReportedFailure = 1;  // a host file or the report failed; the screen says which
constexpr int kExitUsage = 2;            // the wrong number of arguments
constexpr int kExitBreak = 255;          // Ctrl-C, or input ended at a prompt

// Call first in main: whether standard output is open as the run starts.
// Text for a standard output that was closed then is lost, whatever is
// opened on the descriptor later.
void NoteStandardOutputAtStart();

// Writes the text of --help or --version to standard output and returns
// the exit code: 0, or the DOS error number of a failed write (with a line
// on standard error).
int WriteInformationText(const std::string& text);

[[noreturn]] void EndRun(int exit_code);
// The console's end (console.h): a break ends with kExitBreak, input that
// ended at a prompt too, with a line on standard error that says so, a
// termination signal n with 128 + n.
[[noreturn]] void EndRunOnBreakOrSignal(int termination_signal);
// Ends a failure the screen has just reported, with kExitReportedFailure;
// after the screen's text, one line on standard error gives the host path
// tried and the reason (see FileFailureMessage).
// A `hint` that is not empty is a line of its own after it.
[[noreturn]] void EndRunOnReportedFailure(FileStep step, const std::string& dos_name, int dos_error,
                                          int sys_errno, const std::string& hint = "");
// Ends with `exit_code` and, after the screen's text, `message` as one
// line on standard error.
[[noreturn]] void EndRunWithMessage(int exit_code, const std::string& message);
// Ends with a DOS error number as exit code after a failed write, size
// query or seek; one line on standard error names the file and the reason.
[[noreturn]] void EndRunOnFileError(int dos_error, const std::string& file_name, int sys_errno);

// Tests install a hook that leaves the run without exiting the process (it
// must not return, for example by throwing). nullptr restores the default.
using EndRunHook = void (*)(int exit_code);
void SetEndRunHook(EndRunHook hook);
