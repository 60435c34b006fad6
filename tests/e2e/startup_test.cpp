// The program as a process, up to and including the reading of STATUS.DAT.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

// Checks how the program finds and reads STATUS.DAT from its command-line argument, and the
// options that end the run before that. The fixture gives each test a temporary directory, root,
// in which the test plants a status file or leaves it out; Run then starts the program there and
// returns its output. Failures are recognised by exact messages, success by this prompt, which is
// printed only once STATUS.DAT has been accepted.
const char* const kPrompt = "Search For Uploader By User Handle Or Number (H/N)?";

class StartUpProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempDir();
    // An empty root would turn root + "/STATUS.DAT" into a path at the top of the file system; a
    // fatal failure here keeps the test body from running.
    ASSERT_FALSE(root.empty());
  }
  void TearDown() override {
    std::string command = "rm -rf '" + root + "'";
    [[maybe_unused]] int ignored = std::system(command.c_str());
  }
  ProcessResult Run(std::vector<std::string> args,
                    std::vector<std::pair<std::string, std::string>> env = {}) {
    ProcessOptions options;
    options.args = std::move(args);
    options.env = std::move(env);
    options.env.emplace_back("XFERBY_NO_DELAY", "1");
    options.cwd = root;
    options.timeout_ms = 20000;
    ProcessResult r = RunProcess(XferbyBinary(), options);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a result.
    EXPECT_FALSE(r.timed_out);
    return r;
  }
  std::string GoodStatus() {
    return StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\", 0});
  }

  std::string root;
};

TEST_F(StartUpProcess, DirectoryWithoutStatusFileIsReportedWithExitOne) {
  ProcessResult r = Run({root});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Unable to access STATUS.DAT!\n");
}

// The file exists but stops after 100 bytes, inside the record, so the message says read where a
// missing file gives access.
TEST_F(StartUpProcess, ShortStatusFileIsAReadFailure) {
  ASSERT_TRUE(WriteHostFile(root + "/STATUS.DAT", GoodStatus().substr(0, 100)));
  ProcessResult r = Run({root});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Unable to read STATUS.DAT!\n");
}

TEST_F(StartUpProcess, DriveLetterArgumentInLowerCaseFindsALowerCaseFile) {
  ASSERT_TRUE(WriteHostFile(root + "/c/bbs/status.dat", GoodStatus()));
  ProcessResult r = Run({"c:\\bbs"}, {{"XFERBY_DRIVE_C", root + "/c"}});
  // Both failure messages end in this text, so one search rules out a failed open as well as a
  // short read.
  EXPECT_EQ(r.out.find("STATUS.DAT!"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(kPrompt), std::string::npos) << "the run went on past STATUS.DAT:\n" << r.out;
}

TEST_F(StartUpProcess, HostPathInLowerCaseIsUpperCasedAndStillFound) {
  ASSERT_TRUE(WriteHostFile(root + "/that/dir/bbs/status.dat", GoodStatus()));
  ProcessResult r = Run({root + "/that/dir/bbs"});
  EXPECT_EQ(r.out.find("STATUS.DAT!"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(kPrompt), std::string::npos) << "the run went on past STATUS.DAT:\n" << r.out;
}

// A good status file lies under C:, so the failure shows that an unmapped letter does not fall
// back to that drive.
TEST_F(StartUpProcess, UnknownDriveIsAnAccessFailure) {
  ASSERT_TRUE(WriteHostFile(root + "/c/bbs/status.dat", GoodStatus()));
  ProcessResult r = Run({"Q:\\BBS"}, {{"XFERBY_DRIVE_C", root + "/c"}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "Unable to access STATUS.DAT!\n");
}

TEST_F(StartUpProcess, VersionAndHelpExitAtOnce) {
  ProcessResult version = Run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "xferby 1.0\n");
  for (const char* help : {"--help", "-h"}) {
    ProcessResult r = Run({help});
    EXPECT_EQ(r.exit_code, 0) << help;
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // output begins with the usage line.
    EXPECT_EQ(r.out.rfind("Usage: xferby", 0), 0u) << help << ":\n" << r.out;
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
