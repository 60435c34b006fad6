// Every way a run ends, in a real terminal: the exit code, what is left on
// the terminal once the program has gone, what reached standard error, and
// the terminal restored each time.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/support/full_file_system.h"
#include "tests/support/process_runner.h"
#include "tests/support/small_bbs.h"
#include "tests/terminal/terminal_checks.h"
#include "tools/fixture_writer.h"

namespace {

using small_bbs::Bbs;

// The walk's line for the small host's first area, Uploads, and for its
// last, Games, which stands once the walk is over.
const std::string kSearchingUploads = "Searching: Group #0 Area #0 Uploads";
const std::string kSearchingGames = "Searching: Group #1 Area #0 Games";

bool ReportComplete(const Bbs& bbs) { return bbs.Report().find("\x1b[1;33mBytes") != std::string::npos; }

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

bool EndsWith(const std::string& text, const std::string& tail) { return text.ends_with(tail); }

// Which answers the dialog is given before the run is expected to end.
enum class Answers { kNone, kNumber, kHandle };

// Answers the dialog, each key only once its prompt is up (keys typed
// earlier would be echoed by the line discipline, not read by the program).
testing::AssertionResult Answer(TerminalSession& t, Answers answers) {
  if (answers == Answers::kNone) return testing::AssertionSuccess();
  if (!t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); }))
    return testing::AssertionFailure() << "no choice prompt:\n" << t.ScreenText();
  if (answers == Answers::kNumber) {
    t.Type("n");
    return testing::AssertionSuccess();
  }
  t.Type("h");
  if (!t.WaitFor([&] { return t.Row(11).starts_with(": "); }))
    return testing::AssertionFailure() << "no handle field:\n" << t.ScreenText();
  t.Type("john doe\r");
  return testing::AssertionSuccess();
}

// The screen is cleared at the end; once it is restored one line on
// standard error names the report and what it holds, or that the handle
// has no uploads.
TEST(ExitPaths, NormalEndWritesTheReportAndOneLineSaysWhereAndWhat) {
  struct Case {
    const char* handle;
    std::string line;  // after "xferby: "; @ is the report's path
    bool listed;       // README.TXT is in the report
  };
  const Case cases[] = {
      {"john doe", "the report @ lists 3 files of JOHN DOE's, 13568 bytes", true},
      {"sysop", "SYSOP has no uploads; the report @ lists none", false},
  };
  for (const Case& c : cases) {
    Bbs bbs;
    bbs.Write();
    TerminalSession t;
    t.CaptureStderr();
    ASSERT_TRUE(bbs.Start(t));
    ASSERT_TRUE(AtChoicePrompt(t));
    t.Type("h");
    ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); })) << t.ScreenText();
    t.Type(std::string(c.handle) + "\r");
    ASSERT_TRUE(t.WaitExit());
    EXPECT_EQ(t.ExitCode(), 0);
    ExpectTerminalRestored(t);
    EXPECT_EQ(t.ScreenText(), "");
    std::string line = c.line;
    line.replace(line.find('@'), 1, std::filesystem::canonical(bbs.run).string() + "/XFERBY.TXT");
    EXPECT_EQ(t.StderrText(), "xferby: " + line + "\n");
    EXPECT_EQ(t.BellCount(), 0);
    EXPECT_TRUE(ReportComplete(bbs)) << bbs.Report();
    EXPECT_EQ(Has(bbs.Report(), "README.TXT"), c.listed) << bbs.Report();
  }
}

struct FailureCase {
  const char* name;
  std::function<void(Bbs&)> damage;
  Answers answers;
  std::string screen_tail;  // the end of what is left on the terminal
  bool bells;               // read failures sound the bell
  std::string stderr_start; // the one line on standard error begins so
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Cuts the last record of a file short by one byte.
void CutLastByte(const std::string& path) {
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
}

class ExitPathsFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(ExitPathsFailure, ExitOneWithTheMessageLeftStanding) {
  const FailureCase& c = GetParam();
  Bbs bbs;
  bbs.Write();
  c.damage(bbs);
  TerminalSession t;
  t.CaptureStderr();
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(Answer(t, c.answers));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 1);
  ExpectTerminalRestored(t);
  std::string text = t.ScreenText();
  EXPECT_TRUE(EndsWith(text, c.screen_tail)) << text;
  std::string err = t.StderrText();
  EXPECT_TRUE(err.starts_with(c.stderr_start)) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(err.ends_with("\n")) << err;
  if (c.bells) {
    EXPECT_GT(t.BellCount(), 0);
  } else {
    EXPECT_EQ(t.BellCount(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitPathsFailure,
    testing::Values(
        FailureCase{"StatusMissing", [](Bbs& b) { std::filesystem::remove(b.StatusFile()); }, Answers::kNone,
                    "Unable to access STATUS.DAT!\n", true,
                    "xferby: cannot open "},
        FailureCase{"StatusShort", [](Bbs& b) { CutLastByte(b.StatusFile()); }, Answers::kNone,
                    "Unable to read STATUS.DAT!\n", true,
                    "xferby: cannot read "},
        FailureCase{"UserListMissing", [](Bbs& b) { std::filesystem::remove(b.UserList()); }, Answers::kNumber,
                    kChoicePrompt + "N\nUnable to access USER.LST!\n", false,
                    "xferby: cannot open C:\\BBS\\DATA\\USER.LST (host path "},
        FailureCase{"AreaListMissing", [](Bbs& b) { std::filesystem::remove(b.AreaList()); }, Answers::kHandle,
                    ": JOHN DOE\n  Unable to access FBOARDS.DAT!\n", false,
                    "xferby: cannot open C:\\BBS\\DATA\\FBOARDS.DAT (host path "},
        FailureCase{"AreaListPartialRecord",
                    [](Bbs& b) {
                      const std::string areas = b.AreaList();
                      WriteHostFile(areas, ReadHostFile(areas) + AreaRecordBytes({"Games", "GAMES", "C:\\FILES\\"}));
                      CutLastByte(areas);
                    },
                    Answers::kHandle, kSearchingGames + "Unable to read FBOARDS.DAT!\n", true,
                    "xferby: cannot read C:\\BBS\\DATA\\FBOARDS.DAT"},
        FailureCase{"ListingPartialRecord",
                    [](Bbs& b) {
                      const std::string listing = b.UploadsListing();
                      WriteHostFile(listing, ReadHostFile(listing) + DirEntryBytes({"MORE.ZIP", "More", 1, "X"}));
                      CutLastByte(listing);
                    },
                    Answers::kHandle, kSearchingUploads + "Unable to read UPLOADS.DIR!\n", true,
                    "xferby: cannot read C:\\FILES\\UPLOADS.DIR"},
        FailureCase{"ReportCannotBeCreated",
                    [](Bbs& b) { std::filesystem::create_directory(b.ReportFile()); }, Answers::kHandle,
                    ": JOHN DOE\n  Unable to create XFERBY.TXT!\n", false,
                    "xferby: cannot create XFERBY.TXT: "}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A walk that outlasts any test: 20,000 areas, every one over the same
// listing of 200,000 empty entries (a sparse file, so it costs no disk).
// A break or signal is acted on when the next area is shown.
void MakeTheWalkLong(Bbs& bbs) {
  std::string area = AreaRecordBytes({"Uploads", "UPLOADS", "C:\\FILES\\"});
  std::string all;
  for (int i = 0; i < 20000; ++i) all += area;
  WriteHostFile(bbs.AreaList(), all);
  WriteHostFile(bbs.UploadsListing(), "");
  std::filesystem::resize_file(bbs.UploadsListing(), 200000 * kDirEntrySize);
}

enum class Phase { kWalk, kReportPause, kUsagePause };

struct EndCase {
  const char* name;
  Phase phase;
  int signo;  // 0: Ctrl-C typed
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ExitPathsInterrupted : public testing::TestWithParam<EndCase> {};

TEST_P(ExitPathsInterrupted, EndsAtOnceAndRestores) {
  const EndCase& c = GetParam();
  Bbs bbs;
  bbs.Write();
  if (c.phase == Phase::kWalk) MakeTheWalkLong(bbs);
  TerminalSession t;
  t.CaptureStderr();
  if (c.phase == Phase::kUsagePause) {
    ASSERT_TRUE(t.Start(XferbyBinary(), {}));  // the ten-second pause is real
    ASSERT_TRUE(t.WaitForText("Please read the documentation")) << t.ScreenText();
  } else {
    bbs.real_pauses = c.phase == Phase::kReportPause;
    ASSERT_TRUE(bbs.Start(t));
    ASSERT_TRUE(Answer(t, Answers::kHandle));
  }
  if (c.phase == Phase::kWalk) {
    // The walk keeps drawing, so no quiet spell comes: read in short steps.
    for (int waited = 0; !Has(t.ScreenText(), "Searching: ") && waited < 10000; waited += 20) t.Pump(20);
    ASSERT_TRUE(Has(t.ScreenText(), "Searching: ")) << t.ScreenText();
  }
  // The report is written and closed before its two-second pause.
  if (c.phase == Phase::kReportPause) {
    ASSERT_TRUE(t.WaitFor([&] { return ReportComplete(bbs); })) << t.ScreenText();
  }

  if (c.signo == 0)
    t.PressCtrl('c');
  else
    t.Signal(c.signo);
  ASSERT_TRUE(t.WaitExit(5000)) << "still running after the " << (c.signo == 0 ? "break" : "signal");
  EXPECT_EQ(t.ExitCode(), c.signo == 0 ? 255 : 128 + c.signo);
  ExpectTerminalRestored(t);
  EXPECT_EQ(t.StderrText(), "");

  std::string text = t.ScreenText();
  std::string end = c.signo == 0 ? "^C\n" : "\n";
  switch (c.phase) {
    case Phase::kWalk:
      // The break is seen as the next area is shown: almost always at
      // "Searching: ", after the window's move has put the cursor in
      // column 1, so "^C" stands over "Se".
      if (c.signo == 0) {
        EXPECT_TRUE(Has(t.Row(13), "rching: ") && Has(t.Row(13), "^C")) << text;
      } else {
        EXPECT_TRUE(t.Row(13).starts_with("Searching: ")) << text;
      }
      EXPECT_FALSE(ReportComplete(bbs)) << "the walk was not cut short";
      break;
    case Phase::kReportPause:
      EXPECT_TRUE(EndsWith(text, kSearchingGames + end)) << text;
      break;
    case Phase::kUsagePause:
      EXPECT_TRUE(EndsWith(text, "usage of this program.\n" + end)) << text;
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ExitPathsInterrupted,
                         testing::Values(EndCase{"WalkCtrlC", Phase::kWalk, 0},
                                         EndCase{"WalkTerm", Phase::kWalk, SIGTERM},
                                         EndCase{"ReportPauseCtrlC", Phase::kReportPause, 0},
                                         EndCase{"ReportPauseTerm", Phase::kReportPause, SIGTERM},
                                         EndCase{"ReportPauseHangup", Phase::kReportPause, SIGHUP},
                                         EndCase{"UsagePauseCtrlC", Phase::kUsagePause, 0}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// The report on a full disk (a file system the test fills): the write
// fails when the buffered report is handed to the file, at the end of the
// run or at a failure that ends it.
struct FullDiskCase {
  const char* name;
  bool listing_cut;  // the run ends on a listing's read failure instead
  std::string screen_tail;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class ExitPathsFullDisk : public testing::TestWithParam<FullDiskCase> {};

TEST_P(ExitPathsFullDisk, ExitCode101AndOneLineOnStandardError) {
  const FullDiskCase& c = GetParam();
  Bbs bbs;
  bbs.Write();
  FullFileSystem disk(bbs.run);  // where the report is written
  if (!disk.Mounted()) GTEST_SKIP() << "no full file system to test on: " << disk.Failure();
  if (c.listing_cut) {
    const std::string listing = bbs.UploadsListing();
    WriteHostFile(listing, ReadHostFile(listing) + DirEntryBytes({"MORE.ZIP", "More", 1, "X"}));
    CutLastByte(listing);
  }
  TerminalSession t;
  t.CaptureStderr();
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(Answer(t, Answers::kHandle));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 101);
  ExpectTerminalRestored(t);
  // After a read failure its own line comes first.
  std::string full = "xferby: XFERBY.TXT: " + std::string(std::strerror(ENOSPC)) + "\n";
  std::string err = t.StderrText();
  if (c.listing_cut)
    EXPECT_TRUE(err.starts_with("xferby: cannot read C:\\FILES\\UPLOADS.DIR") && EndsWith(err, "\n" + full)) << err;
  else
    EXPECT_EQ(err, full);
  std::string text = t.ScreenText();
  EXPECT_TRUE(text.starts_with("╔")) << text;
  EXPECT_TRUE(EndsWith(text, c.screen_tail)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExitPathsFullDisk,
    testing::Values(FullDiskCase{"AtTheEnd", false, kSearchingGames + "\n"},
                    FullDiskCase{"AtAReadFailure", true, kSearchingUploads + "Unable to read UPLOADS.DIR!\n"}),
    [](const testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

// With standard error on the terminal too, the line comes after the
// terminal is restored (on the normal screen, where it stays) and after
// the screen's text, right above the shell's prompt.
TEST(ExitPaths, FullDiskLineStaysOnTheRestoredTerminal) {
  Bbs bbs;
  bbs.Write();
  FullFileSystem disk(bbs.run);  // where the report is written
  if (!disk.Mounted()) GTEST_SKIP() << "no full file system to test on: " << disk.Failure();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(Answer(t, Answers::kHandle));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 101);
  ExpectTerminalRestored(t);
  std::string text = t.ScreenText();
  EXPECT_TRUE(text.starts_with("╔")) << text;
  EXPECT_TRUE(EndsWith(text, kSearchingGames + "\nxferby: XFERBY.TXT: " + std::string(std::strerror(ENOSPC)) + "\n"))
      << text;
}

}  // namespace
