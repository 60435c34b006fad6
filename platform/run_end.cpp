// Every end of the run passes through here.

#include "platform/run_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/console_face.h"
#include "platform/dos_files.h"
#include "platform/stderr_line.h"

namespace {

EndRunHook end_run_hook = nullptr;
bool standard_output_closed_at_start = false;

std::string ErrorMessage(const std::string& file_name, int sys_errno) {
  return file_name + ": " + std::strerror(sys_errno);
}

// The ends whose explanation is the screen's text (or that end well): a
// failed write of the report or of that text outranks them. A break, a
// signal and a DOS error keep their own code.
bool WriteFailureWins(int exit_code) {
  return exit_code == kExitFinished || exit_code == kExitReportedFailure || exit_code == kExitUsage;
}


// The screen's text on standard output (or the terminal), then the lines
// for standard error, then the exit. A lost text is said on standard error
// and, unless a break, a signal or an earlier failed write ends the run,
// ends it with the DOS error number of its write.
[[noreturn]] void Finish(int exit_code, bool outranked, const std::vector<std::string>& messages) {
  CurrentFace().Restore();
  int err = 0;
  if (standard_output_closed_at_start) {
    if (!ScreenText(TheScreen()).empty()) err = EBADF;
  } else {
    err = CurrentFace().ShowFinalText(TheScreen());
  }
  for (const std::string& message : messages) WriteStandardErrorLine(message);
  if (err != 0) {
    WriteStandardErrorLine(ErrorMessage("standard output", err) + "; the screen's text is lost");
    if (outranked) exit_code = DosErrorFromErrno(err, true);
  }
  std::_Exit(exit_code);
}

// Hands the report's buffered bytes on first: a failure there becomes the
// end when it outranks the end asked for.
[[noreturn]] void End(int exit_code, std::string message, bool outranked) {
  std::vector<std::string> messages;
  if (!message.empty()) messages.push_back(std::move(message));
  std::string name;
  int sys_errno = 0;
  if (int err = FlushOpenTextFiles(&name, &sys_errno); err != 0 && outranked) {
    exit_code = err;
    outranked = false;
    messages.push_back(ErrorMessage(name, sys_errno));
  }
  if (end_run_hook != nullptr) {
    end_run_hook(exit_code);
    std::abort();  // a hook must not return
  }
  Finish(exit_code, outranked, messages);
}

}  // namespace

void SetEndRunHook(EndRunHook hook) { end_run_hook = hook; }

void NoteStandardOutputAtStart() {
  standard_output_closed_at_start = ::fcntl(STDOUT_FILENO, F_GETFD) < 0 && errno == EBADF;
}

void EndRun(int exit_code) { End(exit_code, "", WriteFailureWins(exit_code)); }

void EndRunOnReportedFailure(FileStep step, const std::string& dos_name, int dos_error, int sys_errno) {
  End(kExitReportedFailure, FileFailureMessage(step, dos_name, dos_error, sys_errno), true);
}

void EndRunWithMessage(int exit_code, const std::string& message) {
  End(exit_code, message, WriteFailureWins(exit_code));
}

void EndRunOnFileError(int dos_error, const std::string& file_name, int sys_errno) {
  End(dos_error, ErrorMessage(file_name, sys_errno), false);
}
