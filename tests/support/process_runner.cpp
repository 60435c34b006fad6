#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Temporary directories are removed when the test program ends, unless
// XFERBY_KEEP_TEST_DIRS is set (to look at what a failing test left).
struct TempDirs {
  std::vector<std::string> paths;
  ~TempDirs() {
    if (std::getenv("XFERBY_KEEP_TEST_DIRS") != nullptr) return;
    std::error_code ec;
    for (const std::string& p : paths) std::filesystem::remove_all(p, ec);
  }
};

TempDirs temp_dirs;

}  // namespace

std::string XferbyBinary() {
  const char* path = std::getenv("XFERBY_BINARY");
  return path != nullptr ? path : "build/xferby";
}

std::string XferstatBinary() {
  const char* path = std::getenv("XFERSTAT_BINARY");
  return path != nullptr ? path : (std::filesystem::path(XferbyBinary()).parent_path() / "xferstat").string();
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/xferby-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return "";
  temp_dirs.paths.push_back(buffer.data());
  return buffer.data();
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {

using Clock = std::chrono::steady_clock;

// As root, a child that becomes user 65534 may not reach the build tree
// (a checkout under a private directory): it runs a copy of the program
// from a directory of its own that every user can read.
std::string RunnableProgram(const std::string& program, const ProcessOptions& options) {
  if (!options.unprivileged || ::geteuid() != 0) return program;
  std::string dir = MakeTempDir();
  std::error_code ec;
  std::string copy = dir + "/" + std::filesystem::path(program).filename().string();
  if (!dir.empty() && std::filesystem::copy_file(program, copy, ec) && ::chmod(dir.c_str(), 0755) == 0 &&
      ::chmod(copy.c_str(), 0755) == 0)
    return copy;
  return program;
}

// This process's environment with the options' variables added or replaced.
std::vector<std::string> ChildEnvironment(const ProcessOptions& options) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    std::string key = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [k, v] : options.env) replaced = replaced || k == key;
    if (!replaced) env_strings.push_back(entry);
  }
  for (const auto& [k, v] : options.env) env_strings.push_back(k + "=" + v);
  return env_strings;
}

struct Pipes {
  int in[2], out[2], err[2];
};

// The child's side of the fork: its descriptors, user, signals and
// directory as the options say, then the program. Allocates nothing.
[[noreturn]] void BecomeChild(const Pipes& pipes, const ProcessOptions& options, const char* runnable,
                              char* const* argv, char* const* envp) {
  ::dup2(pipes.in[0], 0);
  ::dup2(pipes.out[1], 1);
  ::dup2(pipes.err[1], 2);
  for (int fd : {pipes.in[0], pipes.in[1], pipes.out[0], pipes.out[1], pipes.err[0], pipes.err[1]}) ::close(fd);
  // Nothing else the test runner holds (a lock, a jobserver's pipe) reaches
  // the program: it starts with the three standard descriptors alone, as a
  // limit on descriptors (ulimit -n) in a test expects.
  if (::close_range(3, ~0U, 0) != 0)
    for (long fd = 3, end = ::sysconf(_SC_OPEN_MAX); fd < end; ++fd) ::close(static_cast<int>(fd));
  switch (options.stdout_target) {
    case StdoutTarget::Captured: break;
    case StdoutTarget::DevFull: {
      int full = ::open("/dev/full", O_WRONLY);
      if (full < 0 || ::dup2(full, 1) < 0) ::_exit(126);
      ::close(full);
      break;
    }
    case StdoutTarget::Closed: ::close(1); break;
    case StdoutTarget::ClosedPipe: {
      int p[2];
      if (::pipe(p) != 0 || ::dup2(p[1], 1) < 0) ::_exit(126);
      ::close(p[0]);
      ::close(p[1]);
      break;
    }
  }
  for (int fd : options.closed_descriptors) ::close(fd);
  if (options.unprivileged && ::geteuid() == 0 &&
      (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
       ::setresuid(65534, 65534, 65534) != 0))
    ::_exit(125);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH}) ::signal(s, SIG_DFL);
  if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(126);
  ::execve(runnable, argv, envp);
  ::_exit(127);
}

// Feeds the child its input and gathers its output and error until both
// end or the deadline passes (the child is then killed). Returns the
// input's descriptor when it is still open.
int ExchangeWithChild(pid_t pid, const Pipes& pipes, const ProcessOptions& options, Clock::time_point deadline,
                      ProcessResult& result) {
  size_t written = 0;
  int in_fd = pipes.in[1];
  ::fcntl(in_fd, F_SETFL, O_NONBLOCK);
  if (options.input.empty() && options.close_stdin) {
    ::close(in_fd);
    in_fd = -1;
  }
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    struct pollfd fds[3] = {{out_open ? pipes.out[0] : -1, POLLIN, 0},
                            {err_open ? pipes.err[0] : -1, POLLIN, 0},
                            {in_fd, POLLOUT, 0}};
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) {
      result.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 3, left) < 0 && errno != EINTR) break;
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      } else {
        (i == 0 ? out_open : err_open) = false;
      }
    }
    if (in_fd >= 0 && fds[2].revents != 0) {
      ssize_t n = ::write(in_fd, options.input.data() + written, options.input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n < 0 || written == options.input.size()) {
        if (options.close_stdin) {
          ::close(in_fd);
          in_fd = -1;
        } else {
          in_fd = -1;  // kept open (leaked until the child ends) so input never ends
        }
      }
    }
  }
  return in_fd;
}

// Waits for the child, which may live on with its output closed: the time
// limit holds for the wait as well. Its exit code and processor time go
// into `result`.
void WaitForChild(pid_t pid, Clock::time_point deadline, ProcessResult& result) {
  int status = 0;
  struct rusage usage = {};
  while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (Clock::now() >= deadline) {
      result.timed_out = true;
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &usage);
      break;
    }
    ::usleep(1000);
  }
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) result.exit_code = 128 + WTERMSIG(status);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options) {
  ProcessResult result;
  // Everything the child needs is made before the fork: tests run processes
  // from several threads at once, and a child that allocates after the fork
  // can wait for ever on an allocator lock another thread held. The pipes
  // are close-on-exec so a child started by another thread does not keep
  // this one's pipes open.
  const std::string runnable = RunnableProgram(program, options);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(runnable.c_str()));
  for (const std::string& a : options.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = ChildEnvironment(options);
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  Pipes pipes;
  if (::pipe2(pipes.in, O_CLOEXEC) != 0 || ::pipe2(pipes.out, O_CLOEXEC) != 0 || ::pipe2(pipes.err, O_CLOEXEC) != 0)
    return result;
  pid_t pid = ::fork();
  if (pid == 0) BecomeChild(pipes, options, runnable.c_str(), argv.data(), envp.data());
  ::close(pipes.in[0]);
  ::close(pipes.out[1]);
  ::close(pipes.err[1]);
  ::signal(SIGPIPE, SIG_IGN);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(options.timeout_ms);
  int in_fd = ExchangeWithChild(pid, pipes, options, deadline, result);
  ::close(pipes.out[0]);
  ::close(pipes.err[0]);
  WaitForChild(pid, deadline, result);
  if (in_fd >= 0) ::close(in_fd);
  if (!options.close_stdin) ::close(pipes.in[1]);
  return result;
}
