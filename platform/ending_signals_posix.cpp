#include "platform/ending_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace {

volatile sig_atomic_t status_line_shown = 0;
bool installed = false;
struct sigaction previous_action[NSIG];
std::atomic<HandlerUndo> also_undo{nullptr};
static_assert(std::atomic<HandlerUndo>::is_always_lock_free, "read inside a signal handler");

// The signals of a faulting instruction, which runs again when the handler
// returns; they can be sent from outside too.
bool IsFault(int signal_number) {
  return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE || signal_number == SIGILL;
}

// Every signal whose default action ends the process and that a handler
// can catch (SIGKILL cannot be).
std::vector<int> EndingSignals() {
  std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGABRT, SIGSEGV, SIGBUS,
                              SIGFPE,  SIGILL,  SIGTRAP,   SIGSYS};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
#ifdef SIGIO
  signals.push_back(SIGIO);
#endif
#ifdef SIGLOST
  signals.push_back(SIGLOST);
#endif
#ifdef SIGRTMIN
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
#endif
  return signals;
}

// Cleans up, puts back what handled the signal before (the default
// action, or a sanitizer's report of a fault) and lets it act: a signal
// sent from outside is raised again, to be delivered once this handler
// returns; a fault of the program's own happens again when the faulting
// instruction runs anew.
void CleanUpAndEnd(int signal_number, siginfo_t* info, void*) {
  UndoHalfDoneInHandler();
  ::sigaction(signal_number, &previous_action[signal_number], nullptr);
  if (!IsFault(signal_number) || info == nullptr || info->si_code <= 0) ::raise(signal_number);
}

}  // namespace

void UndoHalfDoneInHandler() {
  if (HandlerUndo undo = also_undo.load()) undo();
  if (status_line_shown != 0) {
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, kEraseStatusLine, sizeof kEraseStatusLine - 1);
  }
}

void UndoAlsoInHandler(HandlerUndo undo) { also_undo.store(undo); }

void CleanUpOnEndingSignals() {
  if (installed) return;
  installed = true;
  for (int s : EndingSignals()) {
    if (s <= 0 || s >= NSIG) continue;
    struct sigaction old {};
    if (::sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    previous_action[s] = old;
    struct sigaction action {};
    action.sa_sigaction = CleanUpAndEnd;
    action.sa_flags = SA_SIGINFO;
    sigfillset(&action.sa_mask);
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
