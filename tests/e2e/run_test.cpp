// The whole program as a process, in the scripted face, on small BBSes
// written into temporary directories.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/expected_report.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

using expected_report::Entry;
using expected_report::Header;
using expected_report::Section;
using expected_report::Totals;

// A small BBS: drive C: is <root>/c, STATUS.DAT in c/bbs (lower case on
// disk), the data files in c/Bbs/DATA, two areas.
struct Bbs {
  std::string root;
  std::string run;  // where the report is written
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  std::vector<std::string> users{"", "SYSOP", "Alice", "BOB", "Carol", "John Doe"};

  Bbs() : root(MakeTempDir()), run(root + "/run") {}

  void Write() {
    WriteHostFile(root + "/c/bbs/status.dat", StatusRecordBytes(status));
    std::string user_list;
    for (const std::string& u : users) user_list += UserRecordBytes(u);
    WriteHostFile(root + "/c/bbs/data/user.lst", user_list);
    std::string areas = AreaRecordBytes({"\x03" "1Uploads", "UPLOADS", "C:\\FILES\\", 0, 0}) +
                        AreaRecordBytes({"Games", "@GAMES", "", 0, 2});
    WriteHostFile(root + "/c/bbs/data/fboards.dat", areas);
    WriteHostFile(root + "/c/files/uploads.dir",
                  DirEntryBytes({"README.TXT", "Read me first", 2, "JOHN DOE"}) +
                      DirEntryBytes({"OTHER.ZIP", "Not his", 10, "ALICE"}) +
                      DirEntryBytes({"TOOLS.ZIP", "  Handy   tools  ", 4, "john doe"}));
    WriteHostFile(root + "/c/bbs/data/games.dir", DirEntryBytes({"DOOM.ZIP", "A game", 100, "John Doe"}));
    WriteHostFile(run + "/.keep", "");
  }

  ProcessResult Run(const std::string& keys, std::vector<std::string> args = {"C:\\BBS"}) {
    ProcessOptions options;
    options.args = std::move(args);
    options.env = {{"XFERBY_DRIVE_C", root + "/c"}, {"XFERBY_NO_DELAY", "1"}};
    options.cwd = run;
    options.input = keys;
    return RunProcess(XferbyBinary(), options);
  }

  std::string Report() const { return ReadHostFile(run + "/XFERBY.TXT"); }
};

std::string JohnDoeReport() {
  return Header("John Doe") + Section("Group #0 Area #0 Uploads") +
         Entry("README.TXT", 256, "Read me first") + Entry("TOOLS.ZIP", 512, "Handy tools") +
         Section("Group #1 Area #0 Games") + Entry("DOOM.ZIP", 12800, "A game") +
         Totals(3, 13568);
}

// The lines of the screen text that hold `needle`.
bool ScreenHas(const std::string& screen, const std::string& needle) {
  return screen.find(needle) != std::string::npos;
}

TEST(WholeRun, HandlePathWritesTheReportAndLeavesABlankScreen) {
  Bbs bbs;
  bbs.Write();
  ProcessResult r = bbs.Run("H\nJOHN DOE\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(bbs.Report(), JohnDoeReport());
}

TEST(WholeRun, HandleTypedInLowerCaseIsFound) {
  Bbs bbs;
  bbs.Write();
  ProcessResult r = bbs.Run("h\njohn doe\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(bbs.Report(), JohnDoeReport());
}

TEST(WholeRun, EntryBeginningWithABlankIsAskedAgain) {
  Bbs bbs;
  bbs.Write();
  ProcessResult r = bbs.Run("H\n JOHN DOE\nJOHN DOE \n\nJOHN DOE\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(bbs.Report(), JohnDoeReport());
}

TEST(WholeRun, NumberPathFindsAMixedCaseStoredHandle) {
  Bbs bbs;
  bbs.Write();
  ProcessResult r = bbs.Run("N\n5\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(bbs.Report(), JohnDoeReport());
}

TEST(WholeRun, MissingUserListOnTheNumberPathIsReported) {
  Bbs bbs;
  bbs.Write();
  std::filesystem::remove(bbs.root + "/c/bbs/data/user.lst");
  ProcessResult r = bbs.Run("N\n");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(ScreenHas(r.out, "Search For Uploader By User Handle Or Number (H/N)? N\n"
                               "Unable to access USER.LST!\n"))
      << r.out;
  EXPECT_EQ(bbs.Report(), "");
}

TEST(WholeRun, UserListFoundUnderFallbackPathWhenCheckDataPathIsSet) {
  Bbs bbs;
  bbs.status.check_data_path = 1;
  bbs.Write();
  // USER.LST only under FallbackPath (C:\BBS\); FBOARDS.DAT stays in DataPath.
  std::string list = ReadHostFile(bbs.root + "/c/bbs/data/user.lst");
  std::filesystem::remove(bbs.root + "/c/bbs/data/user.lst");
  WriteHostFile(bbs.root + "/c/bbs/USER.LST", list);
  ProcessResult r = bbs.Run("N\n5\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(bbs.Report(), JohnDoeReport());
}

TEST(WholeRun, RangeAndFieldWidthFollowTheUserList) {
  Bbs bbs;
  bbs.users.resize(58, "NOBODY");
  bbs.Write();
  // 0 and 58 are out of range; the field takes two digits, so "057" is "05".
  ProcessResult r = bbs.Run("N\n0\n58\n057\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(bbs.Report(), JohnDoeReport());
}

TEST(WholeRun, ShowsTheRangeOfFiftySevenUsers) {
  Bbs bbs;
  bbs.users.resize(58, "NOBODY");
  bbs.Write();
  ProcessResult r = bbs.Run("N\n");  // input ends at the number prompt: a break
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_TRUE(ScreenHas(r.out, "Enter The User Number To Search For (Range: 1-57)\n")) << r.out;
  EXPECT_TRUE(ScreenHas(r.out, "^C")) << r.out;
}

TEST(WholeRun, UserListsWithNoSelectableUserAskUntilInputEnds) {
  struct Case {
    std::vector<std::string> users;
    std::string range;
  };
  for (const Case& c : {Case{{""}, "(Range: 1-0)"}, Case{{}, "(Range: 1--1)"}}) {
    Bbs bbs;
    bbs.users = c.users;
    bbs.Write();
    ProcessResult r = bbs.Run("N\n0\n1\n\n");
    EXPECT_EQ(r.exit_code, 255) << c.range;
    EXPECT_TRUE(ScreenHas(r.out, c.range)) << r.out;
    EXPECT_EQ(bbs.Report(), "");
  }
}

TEST(WholeRun, StoredHandleLongerThanThirtySixCharactersIsCut) {
  Bbs bbs;
  std::string long_handle = "JOHN DOE THE MAGNIFICENT SYSOP OF ALL THE BOARDS";
  bbs.Write();
  // User 6's length byte says 48: the handle runs on past its 36-character room.
  std::string record = UserRecordBytes("");
  record[0] = static_cast<char>(long_handle.size());
  record.replace(1, long_handle.size(), long_handle);
  WriteHostFile(bbs.root + "/c/bbs/data/user.lst",
                ReadHostFile(bbs.root + "/c/bbs/data/user.lst") + record);
  WriteHostFile(bbs.root + "/c/files/uploads.dir",
                DirEntryBytes({"CUT.ZIP", "Cut handle", 1, long_handle.substr(0, 36)}) +
                    DirEntryBytes({"FULL.ZIP", "Full handle", 1, long_handle}));
  ProcessResult r = bbs.Run("N\n6\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(bbs.Report(), Header("John Doe The Magnificent Sysop Of Al") +
                              Section("Group #0 Area #0 Uploads") +
                              Entry("CUT.ZIP", 128, "Cut handle") + Totals(1, 128));
}

TEST(WholeRun, LowerCaseArgumentAndTrailingBackslashFindStatusFile) {
  for (const std::string& arg : {std::string("c:\\bbs"), std::string("C:\\BBS\\")}) {
    Bbs bbs;
    bbs.Write();
    ProcessResult r = bbs.Run("H\nJOHN DOE\n", {arg});
    EXPECT_EQ(r.exit_code, 0) << arg;
    EXPECT_EQ(r.out, "") << arg;
    EXPECT_EQ(bbs.Report(), JohnDoeReport()) << arg;
  }
}

std::string UsageScreen() {
  const std::string v = "║", h = "═";
  std::string top = "╔", bottom = "╚", sep = "╟";
  for (int i = 0; i < 78; ++i) {
    top += h;
    bottom += h;
    sep += "─";
  }
  top += "╗";
  bottom += "╝";
  sep += "╢";
  std::string row2 = v + std::string(6, ' ') + "  XFERBY.EXE(c) Version 1.0" + std::string(25, ' ') +
                     std::string(20, ' ') + v;
  std::string row4 = v + std::string(18, ' ') + "Program Status for XFERBY for Q.B.X. v2.6e" +
                     std::string(18, ' ') + v;
  std::string release = "Released 11 July 93 - lists the files a user uploaded";
  size_t blanks = 78 - release.size();
  std::string row5 = v + std::string((blanks + 1) / 2, ' ') + release + std::string(blanks / 2, ' ') + v;
  return top + "\n" + row2 + "\n" + sep + "\n" + row4 + "\n" + row5 + "\n" + bottom + "\n\n" +
         "The first parameter passed to this program must be the path to the\n"
         "STATUS.DAT file.\n\n"
         "Please read the documentation for correct usage of this program.\n";
}

TEST(UsageScreen, NoArgumentOrTwoArgumentsShowTheUsageText) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"C:\\BBS", "extra"}}) {
    Bbs bbs;
    bbs.Write();
    ProcessResult r = bbs.Run("", args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, UsageScreen());
  }
}

}  // namespace
