// The handlers that a replacement file (xferstat's -o) installs for the
// signals that end a run: installed where the signal would end the run,
// never over a signal the run was started with ignored (under nohup, or as
// a script's background job), which must not end it.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "platform/replace_file.h"
#include "tests/support/process_runner.h"

namespace {

void (*Disposition(int signal_number))(int) {
  struct sigaction now {};
  ::sigaction(signal_number, nullptr, &now);
  return now.sa_handler;
}

TEST(EndingSignals, AnIgnoredSignalStaysIgnoredAndTheOthersCleanUp) {
  struct sigaction ignore {}, saved_hup {}, saved_term {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGHUP, &ignore, &saved_hup);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(SIGTERM, &fallback, &saved_term);

  const std::string dir = MakeTempDir();
  ReplacementFile file;
  ASSERT_EQ(CreateReplacement(file, dir + "/out.txt"), 0);
  EXPECT_EQ(Disposition(SIGHUP), SIG_IGN) << "a hangup would end a run started under nohup";
  EXPECT_NE(Disposition(SIGTERM), SIG_DFL) << "SIGTERM would leave the new file behind";
  DiscardReplacement(file);
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  ::sigaction(SIGHUP, &saved_hup, nullptr);
  ::sigaction(SIGTERM, &saved_term, nullptr);
}

}  // namespace
