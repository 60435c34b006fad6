// cpu_time OUT_FILE COMMAND [ARGS...]: runs the command and writes its
// whole-process processor time (user + system of it and its children, in
// seconds, to the microsecond), its peak resident memory in KiB, and the
// user and the system time apart, to OUT_FILE. Exits with the command's
// exit code.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cpu_time OUT_FILE COMMAND [ARGS...]\n");
    return 125;
  }
  pid_t pid = fork();
  if (pid < 0) return 125;
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return 125;
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const double user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
  const double sys = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 125;
  std::fprintf(out, "%.6f %ld %.6f %.6f\n", user + sys, usage.ru_maxrss, user, sys);
  std::fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
