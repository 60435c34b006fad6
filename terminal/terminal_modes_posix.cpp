#include "terminal/terminal_modes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/signals.h"

namespace {

bool SameTerminal(int a, int b) {
  struct stat sa, sb;
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}

int OpenForDrawing(const char* path) {
  int fd = ::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (SameTerminal(fd, STDIN_FILENO)) return fd;
  ::close(fd);
  return -1;
}

}  // namespace

bool WaitUntilForeground(int fd) {
  uint32_t breaks = BreakCount();
  for (;;) {
    pid_t foreground = ::tcgetpgrp(fd);
    if (foreground < 0 || foreground == ::getpgrp()) return true;
    if (TerminationSignal() != 0 || BreakCount() != breaks) return false;
    // The stop takes effect before kill returns; `fg` continues the group,
    // which the SIGCONT handler counts. No count: no stop, so no wait.
    uint32_t continues = ContinueCount();
    ::kill(0, SIGTTIN);
    if (ContinueCount() == continues) return false;
  }
}

void SaveTerminalModes(int fd, SavedTerminalModes* saved) {
  saved->saved = ::tcgetattr(fd, &saved->modes) == 0;
}

void TurnOffFlowControlAndQuit(int fd) {
  struct termios modes;
  if (::tcgetattr(fd, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);  // Ctrl-S and Ctrl-Q do not stop and start output
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;            // Ctrl-\ sends no SIGQUIT
  ::tcsetattr(fd, TCSANOW, &modes);
}

void RestoreTerminalModes(int fd, const SavedTerminalModes& saved) {
  if (saved.saved) ::tcsetattr(fd, TCSANOW, &saved.modes);
}

int TerminalOutputDescriptor() {
  if (::isatty(STDOUT_FILENO) && SameTerminal(STDOUT_FILENO, STDIN_FILENO)) return STDOUT_FILENO;
  int fd = OpenForDrawing("/dev/tty");
  if (fd >= 0) return fd;
  if (const char* name = ::ttyname(STDIN_FILENO)) return OpenForDrawing(name);
  return -1;
}
