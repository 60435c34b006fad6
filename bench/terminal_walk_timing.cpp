// xferby_terminal_timing XFERBY BBS_DIR [RUNS]
//
// Whether the terminal face slows the area walk: runs XFERBY on the BBS
// once under a pseudo-terminal (the terminal face, ncurses drawing the
// screen) and once with piped input (the scripted face, nothing drawn),
// pauses skipped in both, and prints the median time from the Enter after
// the handle to the end of the process, with the bytes the terminal got.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kHandle = "SAM SPADE";

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct RunTimes {
  double walk_seconds = -1;  // from the Enter after the handle to the exit
  size_t terminal_bytes = 0;
  int exit_status = -1;
};

void SetChildEnvironment(const std::string& bbs_dir) {
  ::setenv("XFERBY_DRIVE_C", (bbs_dir + "/c").c_str(), 1);
  ::setenv("XFERBY_NO_DELAY", "1", 1);
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  std::string run_dir = bbs_dir + "/run";
  if (::chdir(run_dir.c_str()) != 0) ::_exit(126);
}

// Reads what the terminal shows until `text` has appeared (or the child is
// gone); returns false on a timeout of 10 s.
bool ReadUntil(int master, std::string& seen, const char* text) {
  double give_up = Now() + 10;
  while (seen.find(text) == std::string::npos) {
    if (Now() > give_up) return false;
    struct pollfd fd = {master, POLLIN, 0};
    if (::poll(&fd, 1, 100) <= 0) continue;
    char buffer[65536];
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

RunTimes RunUnderTerminal(const std::string& xferby, const std::string& bbs_dir) {
  RunTimes times;
  int master = -1;
  struct winsize size = {25, 80, 0, 0};
  pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return times;
  if (pid == 0) {
    SetChildEnvironment(bbs_dir);
    ::execl(xferby.c_str(), xferby.c_str(), "C:\\BBS", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string seen;
  if (ReadUntil(master, seen, "(H/N)")) {
    (void)!::write(master, "H", 1);
    if (ReadUntil(master, seen, "36 Characters Maximum")) {
      std::string keys = std::string(kHandle) + "\r";
      size_t before = seen.size();
      double start = Now();
      (void)!::write(master, keys.data(), keys.size());
      // Everything until the child closes the terminal (EIO on Linux).
      for (;;) {
        char buffer[65536];
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      times.walk_seconds = Now() - start;
      times.terminal_bytes = seen.size() - before;
      times.exit_status = status;
      ::close(master);
      return times;
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return times;
}

RunTimes RunScripted(const std::string& xferby, const std::string& bbs_dir) {
  RunTimes times;
  int in[2];
  if (::pipe(in) != 0) return times;
  double start = Now();
  pid_t pid = ::fork();
  if (pid == 0) {
    SetChildEnvironment(bbs_dir);
    ::dup2(in[0], STDIN_FILENO);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(in[0]);
    ::close(in[1]);
    ::execl(xferby.c_str(), xferby.c_str(), "C:\\BBS", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  std::string keys = std::string("H\n") + kHandle + "\n";
  (void)!::write(in[1], keys.data(), keys.size());
  ::close(in[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  times.walk_seconds = Now() - start;
  times.exit_status = status;
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: xferby_terminal_timing XFERBY BBS_DIR [RUNS]\n");
    return 2;
  }
  // Absolute, since the child runs in BBS_DIR/run.
  char* xferby_path = ::realpath(argv[1], nullptr);
  char* bbs_path = ::realpath(argv[2], nullptr);
  if (xferby_path == nullptr || bbs_path == nullptr) {
    std::fprintf(stderr, "xferby_terminal_timing: %s or %s not found\n", argv[1], argv[2]);
    return 2;
  }
  std::string xferby = xferby_path;
  std::string bbs_dir = bbs_path;
  std::free(xferby_path);
  std::free(bbs_path);
  int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
  std::vector<double> terminal, scripted;
  size_t bytes = 0;
  for (int i = 0; i < runs; ++i) {
    RunTimes t = RunUnderTerminal(xferby, bbs_dir);
    RunTimes s = RunScripted(xferby, bbs_dir);
    if (t.walk_seconds < 0 || t.exit_status != 0 || s.exit_status != 0) {
      std::fprintf(stderr, "xferby_terminal_timing: a run failed (terminal status %d, scripted %d)\n",
                   t.exit_status, s.exit_status);
      return 1;
    }
    terminal.push_back(t.walk_seconds);
    scripted.push_back(s.walk_seconds);
    bytes = t.terminal_bytes;
  }
  std::printf("Terminal face against the scripted face, pauses skipped, median of %d\n", runs);
  std::printf("  terminal face: %.1f ms from the Enter to the end, %zu bytes drawn\n",
              Median(terminal) * 1e3, bytes);
  std::printf("  scripted face: %.1f ms for the whole run\n", Median(scripted) * 1e3);
  return 0;
}
