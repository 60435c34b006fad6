// The whole program as a process, in the scripted face, on small BBSes
// written into temporary directories.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/expected_report.h"
#include "tests/support/process_runner.h"
#include "tests/support/small_bbs.h"

namespace {

using expected_report::Entry;
using expected_report::Header;
using expected_report::Section;
using expected_report::Totals;
using small_bbs::Bbs;
using small_bbs::UsageScreen;

// Runs the built program against a small BBS on disk, feeds it scripted keys and compares its exit
// code, its screen and its report file with expected text. Each test makes its own Bbs, changes
// its fields before Write puts them on disk or alters the files afterwards, then calls Run and
// reads Report. Several cases must end in the same report for John Doe, so it is built once here,
// and its total is the sum of its entries: 256 + 512 + 12800 = 13568.
std::string JohnDoeReport() {
  return Header("John Doe") + Section("Group #0 Area #0 Uploads") +
         Entry("README.TXT", 256, "Read me first") + Entry("TOOLS.ZIP", 512, "Handy tools") +
         Section("Group #1 Area #0 Games") + Entry("DOOM.ZIP", 12800, "A game") +
         Totals(3, 13568);
}

// The lines of the screen text that hold `needle`.
bool ScreenHas(const std::string& screen, const std::string& needle) {
  // True when needle occurs anywhere in the screen text. The needle may hold line breaks, so one
  // call can also check that two lines follow each other directly.
  return screen.find(needle) != std::string::npos;
}

// Every way to name John Doe gives his report and leaves a blank screen.
TEST(WholeRun, EachWayToNameTheUploaderWritesHisReport) {
  struct Case {
    const char* what;
    const char* keys;
  };
  const Case cases[] = {
      {"by handle", "H\nJOHN DOE\n"},
      {"by handle typed in lower case", "h\njohn doe\n"},
      {"by handle after entries with a blank at either end and an empty one, each asked again",
       "H\n JOHN DOE\nJOHN DOE \n\nJOHN DOE\n"},
      {"by the number of a mixed-case stored handle", "N\n5\n"},
  };
  // A new Bbs for each case keeps a report written by one case from satisfying the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bbs bbs;
    bbs.Write();
    ProcessResult r = bbs.Run(c.keys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bbs.Report(), JohnDoeReport());
  }
}

// The keys end after N, yet the exit code is 1 and not the 255 of input that runs out, which shows
// that the missing list stops the run before a number is asked for.
TEST(WholeRun, MissingUserListOnTheNumberPathIsReported) {
  Bbs bbs;
  bbs.Write();
  std::filesystem::remove(bbs.UserList());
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
  std::string list = ReadHostFile(bbs.UserList());
  // The list must be read before this removal, since the same bytes are written back under the
  // other directory.
  std::filesystem::remove(bbs.UserList());
  WriteHostFile(bbs.root + "/c/bbs/USER.LST", list);
  ProcessResult r = bbs.Run("N\n5\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(bbs.Report(), JohnDoeReport());
}

TEST(WholeRun, RangeAndFieldWidthFollowTheUserList) {
  Bbs bbs;
  // Growing the list keeps the users already at its front, so number 5 is still John Doe, and the
  // last valid number becomes 58 - 1 = 57.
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

// The upper bound shown is the record count minus one: one record gives 1-0, and an empty list
// gives 0 - 1, printed as 1--1. No number can then be valid, so 0, 1 and an empty entry are all
// refused and the run ends with 255 when the keys run out.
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
  // The length byte and the text are set by hand in an empty record. The replacement overwrites as
  // many bytes as it puts in, so the record does not grow.
  record[0] = static_cast<char>(long_handle.size());
  record.replace(1, long_handle.size(), long_handle);
  WriteHostFile(bbs.UserList(), ReadHostFile(bbs.UserList()) + record);
  // One upload carries the first 36 characters of the handle and the other all 48. Only CUT.ZIP
  // may appear in the report, which shows that the cut handle is the one compared with the
  // listing.
  WriteHostFile(bbs.UploadsListing(),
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

// A ListingDir written as a host path: the listing's name in the report's
// message is its name and extension, without the directories.
TEST(WholeRun, MissingListingUnderAHostPathIsNamedWithoutItsDirectories) {
  Bbs bbs;
  bbs.Write();
  // The area list is replaced by a single area. The dot in files.old belongs to a directory, so it
  // must not be taken for the start of the listing's extension. The unreadable listing gives an
  // error block and zero totals, while the run still exits with 0.
  WriteHostFile(bbs.AreaList(),
                AreaRecordBytes({"Uploads", "UPLOADS", bbs.root + "/c/files.old/", 0, 0}));
  ProcessResult r = bbs.Run("H\nJOHN DOE\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(bbs.Report(), Header("John Doe") + expected_report::ErrorBlock("UPLOADS.DIR") + Totals(0, 0));
}

// A complete BBS is in place and the first of the two arguments is valid, so only the argument
// count can cause the usage text and exit code 2.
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
