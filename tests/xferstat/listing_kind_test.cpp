// Only a regular file is opened as a listing: a FIFO, a directory or a
// device at a listing's name is found by its type, never opened (a writer
// waiting on the FIFO stays waiting), and the warning says what was found.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/process_runner.h"
#include "tests/xferstat/xferstat_host.h"

namespace {

struct KindCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // puts the thing at the listing's path
};

class ListingKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(ListingKind, IsNotOpenedAndTheWarningSaysWhatItIs) {
  std::string drive = MakeTempDir();
  ASSERT_TRUE(WriteHostFiles(drive, SmallHostFiles()));
  const std::string listing = drive + "/GAMES/GAMES.DIR";
  ASSERT_EQ(::unlink(listing.c_str()), 0);
  GetParam().make(listing);

  // A writer that waits for a reader of the listing, when it is a FIFO.
  pid_t writer = -1;
  if (std::filesystem::is_fifo(listing)) {
    writer = ::fork();
    if (writer == 0) {
      ::execl("/bin/sh", "sh", "-c", "echo x > \"$0\"", listing.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::usleep(100 * 1000);
  }
  ProcessOptions options;
  options.args = {"--top", "0", "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"XFERBY_READ_AHEAD", "on"}};
  options.timeout_ms = 20000;
  ProcessResult r = RunProcess(XferstatBinary(), options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("C:\\GAMES\\GAMES.DIR cannot be opened (not a regular file)"), std::string::npos) << r.err;
  if (writer > 0) {
    int status = 0;
    EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the FIFO was opened: its writer went on";
    ::kill(writer, SIGKILL);
    ::waitpid(writer, &status, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListingKind,
    ::testing::Values(KindCase{"Fifo", [](const std::string& p) { EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
                      KindCase{"Directory", [](const std::string& p) { EXPECT_EQ(::mkdir(p.c_str(), 0700), 0); }},
                      KindCase{"LinkToADevice",
                               [](const std::string& p) { EXPECT_EQ(::symlink("/dev/zero", p.c_str()), 0); }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
