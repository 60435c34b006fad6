#include "platform/ending_signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/replace_file.h"

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
volatile sig_atomic_t status_line_shown = 0;
bool installed = false;

void CleanUpAndEnd(int signal_number) {
  UndoHalfDoneInHandler();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);  // delivered once the handler returns
}

}  // namespace

void UndoHalfDoneInHandler() {
  RemoveReplacementInHandler();
  if (status_line_shown != 0) {
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kEraseStatusLine, sizeof kEraseStatusLine - 1);
  }
}

void CleanUpOnEndingSignals() {
  if (installed) return;
  installed = true;
  for (int s : kEndingSignals) {
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = CleanUpAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(s, &action, nullptr);
  }
}

void SetStatusLineShown(bool shown) { status_line_shown = shown ? 1 : 0; }

void FailWritesPastTheSizeLimit() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}
