// Every end of the run passes through here.

#include "console/run_end.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "console/console.h"
#include "dos/dos_files.h"
#include "platform/closed_streams.h"
#include "platform/failure_reason.h"
#include "platform/standard_io.h"
#include "platform/stderr_line.h"
#include "terminal/console_face.h"

namespace {

EndRunHook end_run_hook = nullptr;
bool standard_output_closed_at_start = false;

std::string ErrorMessage(const std::string& file_name, int sys_errno) {
  return file_name + ": " + FailureReason(sys_errno);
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
// end when it outranks the end asked for. `message` (none when empty) is
// made only when the process really ends: it may look at the host's
// directories, which an in-process end has no use for.
[[noreturn]] void End(int exit_code, bool outranked, const std::function<std::string()>& message,
                      const std::string& hint = "") {
  std::vector<std::string> messages;
  std::string name;
  int sys_errno = 0;
  // A report left under its own name is named whatever the end: the exit
  // code changes only when the failure outranks the end asked for.
  if (int err = FinishOpenTextFiles(&name, &sys_errno); err != 0) {
    std::string left = UnpublishedReportNote(name);
    if (outranked || !left.empty()) messages.push_back(ErrorMessage(name, sys_errno) + left);
    if (outranked) exit_code = err;
    outranked = false;
  }
  if (end_run_hook != nullptr) {
    end_run_hook(exit_code);
    std::abort();  // a hook must not return
  }
  if (std::string first = message ? message() : ""; !first.empty()) messages.insert(messages.begin(), first);
  if (!hint.empty()) messages.push_back(hint);
  Finish(exit_code, outranked, messages);
}

}  // namespace

void SetEndRunHook(EndRunHook hook) { end_run_hook = hook; }

int WriteInformationText(const std::string& text) {
  int err = standard_output_closed_at_start ? EBADF : WriteStandardOutput(text.data(), text.size());
  if (err == 0) return kExitFinished;
  WriteStandardErrorLine(ErrorMessage("standard output", err));
  return DosErrorFromErrno(err, true);
}

void NoteStandardOutputAtStart() {
  standard_output_closed_at_start = StandardOutputIsClosed();
}

void EndRun(int exit_code) { End(exit_code, WriteFailureWins(exit_code), nullptr); }

void EndRunOnBreakOrSignal(int termination_signal) {
  // Standard error (what a cron mail shows) says why the input's end ended it.
  if (termination_signal == kConsoleInputEnded)
    EndRunWithMessage(kExitBreak, "input ended at a prompt, before the dialog was answered; give every key it "
                                  "asks for, as in: printf 'H\\nJOHN DOE\\n' | xferby 'C:\\BBS'");
  EndRun(termination_signal == 0 ? kExitBreak : 128 + termination_signal);
}

void EndRunOnReportedFailure(FileStep step, const std::string& dos_name, int dos_error, int sys_errno,
                             const std::string& hint) {
  End(kExitReportedFailure, true, [&] { return FileFailureMessage(step, dos_name, dos_error, sys_errno); }, hint);
}

void EndRunWithMessage(int exit_code, const std::string& message) {
  End(exit_code, WriteFailureWins(exit_code), [&] { return message; });
}

void EndRunOnFileError(int dos_error, const std::string& file_name, int sys_errno) {
  End(dos_error, false, [&] { return ErrorMessage(file_name, sys_errno); });
}
