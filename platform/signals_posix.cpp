// Signal handlers count and write one byte to a self-pipe; the console acts
// on them outside the handler.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/ending_signals.h"
#include "platform/signals.h"

namespace {

std::atomic<uint32_t> break_count{0};
std::atomic<uint32_t> resize_count{0};
std::atomic<uint32_t> continue_count{0};
std::atomic<int> termination_signal{0};
int wake_pipe[2] = {-1, -1};

void Wake() {
  int saved = errno;
  if (wake_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_pipe[1], &byte, 1);
  }
  errno = saved;
}

void OnSignal(int signo) {
  switch (signo) {
    case SIGINT: break_count.fetch_add(1); break;
    case SIGWINCH: resize_count.fetch_add(1); break;
    case SIGCONT: continue_count.fetch_add(1); break;
    default: {
      int none = 0;
      termination_signal.compare_exchange_strong(none, signo);
    }
  }
  Wake();
}

void MakePipe() {
  if (wake_pipe[0] >= 0) return;
  if (::pipe(wake_pipe) != 0) return;
  for (int fd : wake_pipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

void InstallSignalHandlers() {
  MakePipe();
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked poll or read wakes up
  for (int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCONT}) ::sigaction(signo, &sa, nullptr);
  // A closed terminal or pipe, or a file past the size limit (ulimit -f),
  // shows as a failed write with its error, not a silent death.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
  FailWritesPastTheSizeLimit();
}

uint32_t BreakCount() { return break_count.load(); }
uint32_t ResizeCount() { return resize_count.load(); }
uint32_t ContinueCount() { return continue_count.load(); }
int TerminationSignal() { return termination_signal.load(); }
int SignalWakeDescriptor() {
  MakePipe();
  return wake_pipe[0];
}

void DrainSignalWake() {
  char buffer[64];
  if (wake_pipe[0] < 0) return;
  while (::read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

void RaiseBreakForTest() {
  break_count.fetch_add(1);
  Wake();
}
