// Signals and resource limits in a real terminal: SIGQUIT at a prompt and
// in the walk, a run killed outright, and a file-size limit below the
// report's size. Each ends with its exit code, the terminal restored and
// XFERBY.TXT either holding every byte written or, after a kill, the
// earlier report whole.

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/terminal/terminal_checks.h"
#include "tools/fixture_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "Files Uploaded By John Doe";
const std::string kTotals = "Total  Statistics";

// Drive C: is <root>/c; `areas` areas over one listing of `entries` uploads
// by JOHN DOE. The program runs in <root>/run.
struct LimitsBbs {
  std::string root = MakeTempDir();
  std::string run = root + "/run";
  std::string report = run + "/XFERBY.TXT";
  std::string listing = root + "/c/FILES/UPLOADS.DIR";

  LimitsBbs(int areas, int entries) {
    WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0}));
    WriteHostFile(root + "/c/BBS/DATA/USER.LST", UserListBytes({"", "SYSOP", "JOHN DOE"}));
    std::string area = AreaRecordBytes({"Uploads", "UPLOADS", "C:\\FILES\\"});
    std::string all;
    for (int i = 0; i < areas; ++i) all += area;
    WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", all);
    std::vector<EntryFixture> list(static_cast<size_t>(entries),
                                   EntryFixture{"README.TXT", "Read me first", 2, "JOHN DOE"});
    WriteHostFile(listing, ListingBytes(list));
    fs::create_directories(run);
  }
  ~LimitsBbs() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  std::vector<std::pair<std::string, std::string>> Env() const {
    return {{"XFERBY_DRIVE_C", root + "/c"}, {"XFERBY_NO_DELAY", "1"}};
  }
  std::string Report() const { return ReadHostFile(report); }
  // The names in the run directory besides XFERBY.TXT.
  std::vector<std::string> OtherNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run))
      if (entry.path().filename() != "XFERBY.TXT") names.push_back(entry.path().filename().string());
    return names;
  }
};

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

// Answers with JOHN DOE's handle and waits until the walk is drawn (it keeps
// drawing, so no quiet spell comes: read in short steps).
testing::AssertionResult IntoTheWalk(TerminalSession& t) {
  if (testing::AssertionResult r = AtChoicePrompt(t); !r) return r;
  t.Type("h");
  if (!t.WaitFor([&] { return t.Row(11).starts_with(": "); }))
    return testing::AssertionFailure() << "no handle field:\n" << t.ScreenText();
  t.Type("john doe\r");
  for (int waited = 0; !Has(t.ScreenText(), "Searching: ") && waited < 10000; waited += 20) t.Pump(20);
  if (Has(t.ScreenText(), "Searching: ")) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the walk was not shown:\n" << t.ScreenText();
}

TEST(TerminalSignals, QuitAtAPromptEndsWith131AndLeavesNoReport) {
  LimitsBbs bbs(1, 1);
  TerminalSession t;
  t.CaptureStderr();
  ASSERT_TRUE(t.Start(XferbyBinary(), {"C:\\BBS"}, bbs.Env(), bbs.run));
  ASSERT_TRUE(AtChoicePrompt(t));
  t.Signal(SIGQUIT);
  ASSERT_TRUE(t.WaitExit(5000)) << "still running after SIGQUIT";
  EXPECT_EQ(t.ExitCode(), 128 + SIGQUIT);
  ExpectTerminalRestored(t);
  EXPECT_EQ(t.StderrText(), "");
  EXPECT_TRUE(Has(t.ScreenText(), "Handle Or Number (H/N)?\n")) << t.ScreenText();
  EXPECT_FALSE(fs::exists(fs::symlink_status(bbs.report)));
  EXPECT_EQ(bbs.OtherNames(), std::vector<std::string>{});
}

// 20,000 areas over a listing of 100 uploads: the walk outlasts the test.
TEST(TerminalSignals, QuitInTheWalkPutsEveryByteWrittenInPlace) {
  LimitsBbs bbs(20000, 100);
  TerminalSession t;
  t.CaptureStderr();
  ASSERT_TRUE(t.Start(XferbyBinary(), {"C:\\BBS"}, bbs.Env(), bbs.run));
  ASSERT_TRUE(IntoTheWalk(t));
  t.Signal(SIGQUIT);
  ASSERT_TRUE(t.WaitExit(5000)) << "still running after SIGQUIT";
  EXPECT_EQ(t.ExitCode(), 128 + SIGQUIT);
  ExpectTerminalRestored(t);
  EXPECT_EQ(t.StderrText(), "");
  std::string report = bbs.Report();
  EXPECT_TRUE(Has(report, kHeader)) << "the report's bytes were not put in place";
  EXPECT_FALSE(Has(report, kTotals)) << "the walk was not cut short";
  // Every byte handed over: the report ends at the end of an entry line.
  EXPECT_TRUE(report.ends_with("\r\n")) << report.substr(report.size() > 200 ? report.size() - 200 : 0);
  EXPECT_EQ(bbs.OtherNames(), std::vector<std::string>{});
}

// Killed outright, the run can put nothing in place: the earlier report
// stays whole, and the run's own file is left under a name that says what
// it is.
TEST(TerminalSignals, KilledRunLeavesTheEarlierReportWhole) {
  LimitsBbs bbs(20000, 100);
  WriteHostFile(bbs.report, "the earlier report\r\n");
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferbyBinary(), {"C:\\BBS"}, bbs.Env(), bbs.run));
  ASSERT_TRUE(IntoTheWalk(t));
  t.Signal(SIGKILL);
  ASSERT_TRUE(t.WaitExit(5000));
  EXPECT_EQ(t.ExitCode(), 128 + SIGKILL);
  EXPECT_EQ(bbs.Report(), "the earlier report\r\n");
  std::vector<std::string> left = bbs.OtherNames();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with("XFERBY.TXT.") && left[0].ends_with(".tmp")) << left[0];
}

// `ulimit -f 16` (8 KiB in 512-byte blocks, 16 KiB where the shell counts
// kilobytes) below a report of some 200 KB: the write past the limit fails
// instead of killing the run, which ends through its one end.
TEST(TerminalLimits, FileSizeLimitBelowTheReportEndsWithTheWriteError) {
  LimitsBbs bbs(1, 2500);
  TerminalSession t;
  t.CaptureStderr();
  ASSERT_TRUE(t.Start("/bin/sh", {"-c", "ulimit -f 16 && exec \"$@\"", "sh", XferbyBinary(), "C:\\BBS"},
                      bbs.Env(), bbs.run));
  ASSERT_TRUE(IntoTheWalk(t));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 1) << "EFBIG is a general failure";
  ExpectTerminalRestored(t);
  EXPECT_EQ(t.StderrText(), "xferby: XFERBY.TXT: " + std::string(std::strerror(EFBIG)) + "\n");
  std::string report = bbs.Report();
  EXPECT_TRUE(report.size() == 8192 || report.size() == 16384) << report.size() << " bytes, not up to the limit";
  EXPECT_TRUE(Has(report, kHeader));
  EXPECT_EQ(bbs.OtherNames(), std::vector<std::string>{});
}

}  // namespace
