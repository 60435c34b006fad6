// A run with -o ended by any signal whose default action ends the process:
// the new file beside the output is removed and the previous output stays
// whole. The run is held in the middle by a standard error that nobody
// reads: its warnings fill the pipe and the next one waits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

extern char** environ;

namespace {

struct SignalCase {
  const char* name;
  int signal_number;
};

// A host whose 3,000 areas all name a missing listing: one warning each,
// far more than a pipe holds.
std::string HostOfWarnings() {
  std::string drive = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\", 0};
  std::vector<AreaFixture> areas;
  for (int i = 0; i < 3000; ++i) areas.push_back({"Area " + std::to_string(i), "A" + std::to_string(i), "C:\\NONE\\", 0, 0});
  EXPECT_TRUE(WriteHostFile(drive + "/BBS/STATUS.DAT", StatusRecordBytes(status)));
  EXPECT_TRUE(WriteHostFile(drive + "/BBS/FBOARDS.DAT", AreaListBytes(areas)));
  return drive;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, LeavesNoNewFileAndThePreviousOutputWhole) {
  const int signal_number = GetParam().signal_number;
  const std::string drive = HostOfWarnings();
  const std::string dir = MakeTempDir();
  const std::string output = dir + "/out.json";
  ASSERT_TRUE(WriteHostFile(output, "{\"old\":true}\n"));

  int err_pipe[2];
  ASSERT_EQ(::pipe(err_pipe), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
  posix_spawn_file_actions_addclose(&actions, err_pipe[1]);
  // Every signal at its default action and none blocked, whatever the
  // test runner set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const std::string program = XferstatBinary();
  const std::string drive_variable = "XFERBY_DRIVE_C=" + drive;
  std::vector<std::string> args = {program, "-f", "json", "-o", output, "C:\\BBS"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = {drive_variable, "LANG=C.UTF-8"};
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The signals that dump core write none here.
  struct rlimit no_core = {0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(err_pipe[1]);

  // The new file is there once the run is under way; the full pipe holds it.
  bool pending = false;
  for (int i = 0; i < 1000 && !pending; ++i) {
    pending = FilesIn(dir).size() == 2;
    if (!pending) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(pending) << "the run never created its new file";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(::kill(pid, signal_number), 0);
  // Read standard error to its end: what the run writes on its way out (a
  // sanitizer's report of a fault) must not wait on the full pipe.
  char drain[4096];
  while (::read(err_pipe[0], drain, sizeof drain) > 0) {
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::close(err_pipe[0]);

  const bool fault = signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
                     signal_number == SIGILL;
  // A sanitizer's report of a fault ends with an exit code of its own.
  if (!fault) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << "status " << status;
  } else {
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"out.json"});
  EXPECT_EQ(ReadHostFile(output), "{\"old\":true}\n");
}

std::vector<SignalCase> Signals() {
  std::vector<SignalCase> cases = {
      {"INT", SIGINT},   {"TERM", SIGTERM}, {"HUP", SIGHUP},       {"QUIT", SIGQUIT},   {"PIPE", SIGPIPE},
      {"USR1", SIGUSR1}, {"USR2", SIGUSR2}, {"ALRM", SIGALRM},     {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF},
      {"XCPU", SIGXCPU}, {"SYS", SIGSYS},   {"TRAP", SIGTRAP},     {"ABRT", SIGABRT},   {"SEGV", SIGSEGV},
      {"BUS", SIGBUS},   {"FPE", SIGFPE},   {"ILL", SIGILL},
#ifdef SIGSTKFLT
      {"STKFLT", SIGSTKFLT},
#endif
#ifdef SIGPWR
      {"PWR", SIGPWR},
#endif
#ifdef SIGIO
      {"IO", SIGIO},
#endif
  };
  cases.push_back({"RTMIN", SIGRTMIN});
  cases.push_back({"RTMAX", SIGRTMAX});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, EndingSignal, ::testing::ValuesIn(Signals()),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
