// One area's listing: matching entries, the section, sizes, the error
// block, and every failure of the listing file.

#include "app/area_listing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/report/report_test_support.h"

namespace {

using namespace expected_report;

const std::string kPath = "C:\\FILES\\UPLOADS.DIR";
const std::string kHeading = "Group #0 Area #0 Uploads";  // 24 characters: 26 blanks before, 27 after

// Sizes are counts of 128-byte blocks, so 2 here prints as 256 and the 4 of kTools as 512. kTools
// also matches JOHN DOE despite its lower-case uploader, and its runs of blanks show the
// description being cleaned.
const EntryFixture kReadme = {"README.TXT", "Read me first", 2, "JOHN DOE"};
const EntryFixture kOther = {"OTHER.ZIP", "Not his", 10, "ALICE"};
const EntryFixture kTools = {"TOOLS.ZIP", "  Handy   tools  ", 4, "john doe"};

class AreaListing : public ReportTest {
 protected:
  void SetUp() override {
    // The base SetUp must come first: it installs the in-memory file system in which this report
    // is created.
    ReportTest::SetUp();
    ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
  }
  void Scan(const std::string& path = kPath, const std::string& name = "JOHN DOE",
            const std::string& heading = kHeading) {
    Scan(path, name, heading, report);
  }
  void Scan(const std::string& path, const std::string& name, const std::string& heading, TextFile& out) {
    ScanAreaListing(path, name, heading, out, bytes, files);
  }
  // What the report holds now.
  std::string Written() {
    // The report is buffered, so without the flush the bytes read back could lack the latest
    // lines.
    EXPECT_EQ(FlushTextFile(report), 0);
    return memory.CreatedBytes("XFERBY.TXT");
  }

  TextFile report;
  // ScanAreaListing adds to both totals and does not reset them, so a test that scans more than
  // once sees the sum of its scans.
  int64_t bytes = 0;
  int64_t files = 0;
};

TEST_F(AreaListing, MatchesShareOneHeadingBlockAndAddToTotals) {
  AddHostFile(kPath, ListingBytes({kReadme, kOther, kTools}));
  // Starting from totals other than zero tells adding from overwriting: two matches take files
  // from 3 to 5 and bytes from 1000 to 1768.
  bytes = 1000;
  files = 3;
  Scan();
  EXPECT_EQ(Written(), Heading(26, kHeading, 27) + Entry("README.TXT", "    256", "Read me first") +
                           Entry("TOOLS.ZIP", "    512", "Handy tools"));
  EXPECT_EQ(bytes, 1000 + 256 + 512);
  EXPECT_EQ(files, 5);
  EXPECT_EQ(console.Output(), "");
  EXPECT_EQ(faults.Calls(FileOp::Close, "UPLOADS.DIR"), 1);
}

TEST_F(AreaListing, NoMatchOrEmptyListingWritesNothing) {
  for (const std::string& listing : {ListingBytes({kOther, kOther}), std::string()}) {
    memory.AddFile(kPath, listing);
    Scan();
    // The report is not restarted between the two passes, so a heading left by either would show
    // here.
    EXPECT_EQ(Written(), "");
  }
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(files, 0);
  EXPECT_EQ(faults.Calls(FileOp::Close, "UPLOADS.DIR"), 2);
}

TEST_F(AreaListing, UploaderFieldIsUpperCasedNameIsNot) {
  struct Case {
    std::string field;
    std::string name;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"john doe", "JOHN DOE", true},
      {"John Doe", "JOHN DOE", true},
      {"JOHN DOE", "John Doe", false},    // the name is compared as passed in
      {"JOHN ", "JOHN", false},           // trailing blanks count
      {"JOHN", "JOHN ", false},
      {"JOHN DOE", "JOHN DOE ", false},
      {"\x81" "ber", "\x81" "BER", true},  // a code page 437 letter is not upper-cased
      {"\x81" "ber", "\x9a" "BER", false},
      {std::string(36, 'x'), std::string(36, 'X') + "TAIL", true},  // the name's first 36 only
      {"", "", true},
  };
  for (const Case& c : cases) {
    memory.AddFile(kPath, DirEntryBytes({"F.ZIP", "d", 1, c.field}));
    // files runs on through the cases, so each one is judged by its own increase.
    int64_t before = files;
    Scan(kPath, c.name);
    EXPECT_EQ(files - before, c.matches ? 1 : 0) << "field '" << c.field << "' name '" << c.name << "'";
  }
}

TEST_F(AreaListing, EntryLineKeepsNameAsStoredAndRightAlignsSize) {
  // A size is blocks times 128 in a column seven wide: 65535 blocks give 8388480, which fills it,
  // and 0 still prints a digit.
  AddHostFile(kPath, ListingBytes({{"A.ZIP", "Empty", 0, "JOHN DOE"},
                                   {"BIGGEST.FILE", "Largest size", 65535, "JOHN DOE"},
                                   {"ONE", "One block", 1, "JOHN DOE"}}));
  Scan();
  EXPECT_EQ(Written(), Heading(26, kHeading, 27) + Entry("A.ZIP", "      0", "Empty") +
                           Entry("BIGGEST.FILE", "8388480", "Largest size") + Entry("ONE", "    128", "One block"));
  EXPECT_EQ(bytes, 8388480 + 128);
  EXPECT_EQ(files, 3);
}

TEST_F(AreaListing, WrappedDescriptionContinuesUnderItsColumn) {
  // The blank at position 55 is the last one within the column's width of 56, as "moves" would run
  // on to position 60, so the line breaks there. The 700 blocks make 89600 bytes.
  const std::string d = "Checks and mends floppy disks; reports bad sectors and moves data off them";
  AddHostFile(kPath, DirEntryBytes({"DISKFIX.ZIP", d, 700, "JOHN DOE"}));
  Scan();
  EXPECT_EQ(Written(), Heading(26, kHeading, 27) +
                           Entry("DISKFIX.ZIP", "  89600", "Checks and mends floppy disks; reports bad sectors and") +
                           Continuation("moves data off them"));
}

// The blanks are 77 less the heading's length, halved, with an odd one going to the right: 20
// characters leave 57, so 28 before and 29 after.
TEST_F(AreaListing, HeadingIsCentredInSeventySevenColumns) {
  struct Case {
    std::string heading;
    size_t before, after;
  };
  const std::vector<Case> cases = {
      {"Group #1 Area #2 Abc", 28, 29},  // 20 characters
      {"", 38, 39},                      // 77 blanks on both lines
      {std::string(63, 'H'), 7, 7},
      {"Group #0 Area #0 X", 29, 30},
  };
  AddHostFile(kPath, DirEntryBytes(kReadme));
  for (const Case& c : cases) {
    TextFile out;
    ASSERT_EQ(CreateTextFile(out, "OUT.TXT"), 0);
    ScanAreaListing(kPath, "JOHN DOE", c.heading, out, bytes, files);
    ASSERT_EQ(FlushTextFile(out), 0);
    EXPECT_EQ(memory.CreatedBytes("OUT.TXT"),
              Heading(c.before, c.heading, c.after) + Entry("README.TXT", "    256", "Read me first"))
        << "'" << c.heading << "'";
  }
}

// No listing is added here, so the open fails. The block names the file by its short name, and the
// totals and the screen stay untouched.
TEST_F(AreaListing, MissingListingGetsErrorBlockAndNothingElse) {
  Scan();
  EXPECT_EQ(Written(), ErrorBlock("UPLOADS.DIR"));
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(files, 0);
  EXPECT_EQ(console.Output(), "");
}

// A listing that cannot be opened for lack of descriptors or memory ends
// the run with the DOS error; one missing, refused or badly named is the
// error block and the walk goes on.
TEST_F(AreaListing, OpenFailureForLackOfResourcesEndsTheRun) {
  AddHostFile(kPath, DirEntryBytes(kReadme));
  struct Case {
    int error;
    int exit_code;  // 0: the error block
  };
  for (const Case& c : {Case{EMFILE, kDosTooManyOpenFiles}, Case{ENFILE, kDosTooManyOpenFiles},
                        Case{ENOMEM, kDosNotEnoughMemory}, Case{ENOENT, 0}, Case{EACCES, 0},
                        Case{ENAMETOOLONG, 0}, Case{ELOOP, 0}}) {
    TextFile out;
    ASSERT_EQ(CreateTextFile(out, "OUT.TXT"), 0);
    // The rule skips no open and fails one, so it is used up by this case's scan and the next case
    // starts without it.
    faults.AddRule({FileOp::Open, "UPLOADS.DIR", 0, 1, c.error});
    if (c.exit_code != 0) {
      EXPECT_RUN_ENDS(c.exit_code, Scan(kPath, "JOHN DOE", kHeading, out));
      // The run stops before an error block is written, so even the flush at its end leaves the
      // report empty.
      EXPECT_EQ(memory.FileBytes("OUT.TXT"), "") << "errno " << c.error;
    } else {
      Scan(kPath, "JOHN DOE", kHeading, out);
      ASSERT_EQ(FlushTextFile(out), 0);
      EXPECT_EQ(memory.CreatedBytes("OUT.TXT"), ErrorBlock("UPLOADS.DIR")) << "errno " << c.error;
    }
    CloseTextFile(out);
  }
  EXPECT_EQ(files, 0);
}

TEST_F(AreaListing, PathIsCutToSeventyNineBeforeOpen) {
  const std::string dir = "C:\\" + std::string(71, 'D') + "\\";  // 75 characters
  const std::string cut = dir + "LIST";                              // the first 79 of dir + LISTING.DIR
  Scan(dir + "LISTING.DIR");
  EXPECT_EQ(Written(), ErrorBlock("LIST"));
  EXPECT_EQ(probe.OpenedNames(), std::vector<std::string>{cut});

  // The same long path now succeeds because a file exists under the cut name, which shows that the
  // cut path is the one opened.
  AddHostFile(cut, DirEntryBytes(kReadme));
  Scan(dir + "LISTING.DIR");
  EXPECT_EQ(files, 1);
}

TEST_F(AreaListing, DamagedLengthBytesAreCutToTheirRoom) {
  // Cut to 78, this is 50 x, a blank and 27 y. The blank at 51 is the only one within the column,
  // so the first line ends there and the 27 y continue below.
  const std::string description = std::string(50, 'x') + " " + std::string(30, 'y');  // all 81 characters
  EntryFixture e = {"ABCDEFGHIJKL", description, 3, "JOHN DOE"};
  e.name_length = 200;
  e.description_length = 255;
  EntryFixture long_uploader = {"B.ZIP", "b", 1, std::string(49, 'J')};
  long_uploader.uploader_length = 255;
  AddHostFile(kPath, ListingBytes({e, long_uploader}));
  Scan(kPath, "JOHN DOE");
  // The 36 J would match if the 49-character uploader were cut to the name's length before the
  // comparison, so this scan must add nothing.
  Scan(kPath, std::string(36, 'J'));
  // The description's first 78 characters only; the 49-character uploader
  // can never equal a name of at most 36.
  EXPECT_EQ(Written(), Heading(26, kHeading, 27) +
                           Entry("ABCDEFGHIJKL", "    384", std::string(50, 'x')) + Continuation(std::string(27, 'y')));
  EXPECT_EQ(files, 1);
}

TEST_F(AreaListing, OpensForReadingDenyingNothing) {
  AddHostFile(kPath, DirEntryBytes(kReadme));
  // A value other than the 0x40 expected for the listing, so the checks show both that the scan
  // sets its own mode and that it puts the caller's back.
  FileMode = 0x02;
  Scan();
  ASSERT_EQ(probe.Opens().size(), 2u);  // the report's create, then the listing
  EXPECT_FALSE(probe.Opens()[1].created);
  EXPECT_EQ(probe.Opens()[1].access, FileAccess::Read);
  EXPECT_EQ(probe.Opens()[1].file_mode, 0x40);
  EXPECT_EQ(FileMode, 0x02);
}

TEST_F(AreaListing, EntryAppendedDuringScanIsRead) {
  AddHostFile(kPath, DirEntryBytes(kReadme));
  // The entry arrives after the first read has returned, so a scan that fixed the listing's length
  // at the open would miss it.
  AppendDuringRun(kPath, DirEntryBytes(kTools));
  Scan();
  EXPECT_EQ(Written(), Heading(26, kHeading, 27) + Entry("README.TXT", "    256", "Read me first") +
                           Entry("TOOLS.ZIP", "    512", "Handy tools"));
}

struct ReadFailure {
  const char* what;
  std::string listing;
  std::vector<FaultRule> rules;
  std::string screen;  // every byte written to the console
};

// Two whole records of 147 bytes and 6 stray bytes, which are too few for a third record and count
// as a read failure.
const std::string kTwoAndABit = ListingBytes({kReadme, kOther}) + std::string(6, 'z');  // 300 bytes
// More than one read buffer, so the listing is read twice; the fault hits
// the second read.
const std::string kTwoBuffers = ListingBytes({kReadme}) + ListingBytes(std::vector<EntryFixture>(500, kOther));

class AreaListingReadFailure : public AreaListing, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(AreaListingReadFailure, EndsRunAfterClosingListing) {
  const ReadFailure& c = GetParam();
  AddHostFile(kPath, c.listing);
  for (const FaultRule& r : c.rules) faults.AddRule(r);
  EXPECT_RUN_ENDS(kExitReportedFailure, Scan());
  // The entry before the failure is in the report (the end of the run
  // flushed it) and counted; nothing follows it.
  EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), Heading(26, kHeading, 27) + Entry("README.TXT", "    256", "Read me first"));
  EXPECT_EQ(files, 1);
  EXPECT_EQ(console.Output(), c.screen);
  EXPECT_EQ(faults.Calls(FileOp::Close, "UPLOADS.DIR"), 1);
}

// A read rule of skip 1 and count 1 lets the first buffer through and fails the second. Both
// messages ring three bells when the close fails after a read failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaListingReadFailure,
    ::testing::Values(
        ReadFailure{"ShortLastRecord", kTwoAndABit, {}, "\a\a\aUnable to read UPLOADS.DIR!\r\n"},
        ReadFailure{"ReadError", kTwoBuffers, {{FileOp::Read, "UPLOADS.DIR", 1, 1, EIO}},
                    "\a\a\aUnable to read UPLOADS.DIR!\r\n"},
        ReadFailure{"ShortLastRecordThenCloseFails", kTwoAndABit, {{FileOp::Close, "UPLOADS.DIR", 0, 1, EIO}},
                    "\a\a\aUnable to read UPLOADS.DIR!\r\n\a\a\aUnable to close UPLOADS.DIR!\r\n"},
        ReadFailure{"ReadErrorThenCloseFails", kTwoBuffers,
                    {{FileOp::Read, "UPLOADS.DIR", 1, 1, EIO}, {FileOp::Close, "UPLOADS.DIR", 0, 1, EIO}},
                    "\a\a\aUnable to read UPLOADS.DIR!\r\n\a\a\aUnable to close UPLOADS.DIR!\r\n"}),
    [](const ::testing::TestParamInfo<ReadFailure>& info) { return std::string(info.param.what); });

TEST_F(AreaListing, FailedCloseAfterLastRecordEndsRunWithoutBells) {
  AddHostFile(kPath, DirEntryBytes(kReadme));
  Fail(FileOp::Close, "UPLOADS.DIR");
  EXPECT_RUN_ENDS(kExitReportedFailure, Scan());
  // Here the close is the only failure, and its message comes without the three bells it has after
  // a read failure.
  EXPECT_EQ(console.Output(), "Unable to close UPLOADS.DIR!\r\n");
  EXPECT_EQ(console.Bells(), 0);
  EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), Heading(26, kHeading, 27) + Entry("README.TXT", "    256", "Read me first"));
}

TEST_F(AreaListing, FailedSizeQueryEndsRunWithDosError) {
  AddHostFile(kPath, DirEntryBytes(kReadme));
  Fail(FileOp::Size, "UPLOADS.DIR", EIO);
  // EIO on the size query ends the run with 30, and without a message, unlike a failed read of the
  // listing's records.
  EXPECT_RUN_ENDS(30, Scan());
  EXPECT_EQ(console.Output(), "");
}

TEST_F(AreaListing, FailedReportWriteEndsRunWithDosError) {
  // Enough matches to fill the report's buffer mid-section.
  AddHostFile(kPath, ListingBytes(std::vector<EntryFixture>(1500, kReadme)));
  Fail(FileOp::Write, "XFERBY.TXT", ENOSPC);
  EXPECT_RUN_ENDS(101, Scan());
  // Fewer than 1500 counted means the failure stopped the scan when the buffer filled, not at a
  // flush after the last entry.
  EXPECT_LT(files, 1500);
  EXPECT_EQ(console.Output(), "");
}

}  // namespace
