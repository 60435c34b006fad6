// The walk over FBOARDS.DAT and XFERBY.TXT: the whole report byte for
// byte, area numbering, skipping, listing locations, the screen, and every
// failure of the area list and the report file.

#include "app/upload_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/read_ahead.h"
#include "host/area_record.h"
#include "tests/report/report_test_support.h"

namespace {

using namespace expected_report;

const std::string kAreaList = "D:\\DATA\\FBOARDS.DAT";

const EntryFixture kReadme = {"README.TXT", "Read me first", 2, "JOHN DOE"};
const EntryFixture kOther = {"OTHER.ZIP", "Not his", 10, "ALICE"};
const EntryFixture kTools = {"TOOLS.ZIP", "  Handy   tools  ", 4, "john doe"};

class UploadReport : public ReportTest {
 protected:
  void Run(const std::string& name = "JOHN DOE") { BuildUploadReport(name, status); }
  // No flush is needed here: by the time Run returns or the run has ended, what the report could
  // take is in the file.
  std::string Report() const { return memory.FileBytes("XFERBY.TXT"); }
  // "Searching: " and the heading, for each area in turn.
  static std::string Searching(const std::vector<std::string>& headings) {
    // No line break stands between the parts, as each line is written over the one before on the
    // same screen row.
    std::string out;
    for (const std::string& h : headings) out += "Searching: " + h;
    return out;
  }
  // Two areas of group 0 whose listings A.DIR and B.DIR each hold one match.
  void TwoSimpleAreas(const std::string& tail = "") {
    // Fewer bytes than a record in tail make the list end in a short third record, which is met
    // only after both areas are scanned.
    AddHostFile(kAreaList, AreaListBytes({{"A", "A", "C:\\L\\", 0, 0}, {"B", "B", "C:\\L\\", 0, 0}}) + tail);
    AddHostFile("C:\\L\\A.DIR", DirEntryBytes(kReadme));
    AddHostFile("C:\\L\\B.DIR", DirEntryBytes(kTools));
  }
  const std::string kSectionA = Heading(29, "Group #0 Area #0 A", 30) + Entry("README.TXT", "    256", "Read me first");
  const std::string kSectionB = Heading(29, "Group #0 Area #1 B", 30) + Entry("TOOLS.ZIP", "    512", "Handy tools");

  // The three paths are, in order, the base, fallback and data path. They differ in drive and
  // directory so that the path a listing was opened under tells which one was used.
  StatusRecord status = MakeStatus("C:\\BBS\\", "E:\\SPARE\\", "D:\\DATA\\");
};

TEST_F(UploadReport, WholeReportByteForByte) {
  // Each record gives title, name, directory, flags and group code. The first title holds 0x03
  // codes, each followed by a digit, which must be gone from the heading; its literal is split so
  // that the digit is not read as part of the hex escape.
  AddHostFile(kAreaList,
              AreaListBytes({
                  {"\x03" "1New \x03" "2Uploads", "@UPLOADS", "C:\\IGNORED\\", 0x00, 0x00},
                  {"Utilities", "UTILS", "C:\\FILES\\UTILS\\", 0x02, 0x02},
                  {"Sysop Only", "+SYSOP", "", 0x01, 0x01},
                  {"Games", "`GAMES", "", 0x81, 0x00},
                  {"CD-ROM", "CDROM", "C:\\FILES\\CDROM\\", 0x03, 0x03},
                  {"Private", "+PRIVATE", "", 0x00, 0x04},
              }));
  AddHostFile("D:\\DATA\\UPLOADS.DIR", ListingBytes({kReadme, kOther, kTools}));
  AddHostFile("C:\\FILES\\UTILS\\UTILS.DIR",
              ListingBytes({{"DISKFIX.ZIP", "Checks and mends floppy disks; reports bad sectors and moves data off them",
                             700, "john doe"},
                            {"LIST.COM", "A viewer", 45, "Sysop"}}));
  // This listing would match, so its absence from the report shows that the area with flags 0x01
  // was not scanned.
  AddHostFile("C:\\BBS\\SYSOP.DIR", DirEntryBytes(kReadme));
  AddHostFile("E:\\SPARE\\GAMES.DIR", DirEntryBytes({"CHESS.ZIP", "Chess", 65535, "JOHN DOE"}));
  // The uploader differs, so this area is searched and shown on the screen but adds nothing to the
  // report.
  AddHostFile("C:\\BBS\\PRIVATE.DIR", DirEntryBytes({"NOTES.TXT", "Notes", 5, "SYSOP"}));

  Run();

  // The totals add four entries: 256 + 512 + 89600 + 8388480 = 8478848. Games is area 2 of group 0
  // because the skipped Sysop Only area, group code 1 halved to 0, took number 1.
  const std::string expected =
      Header("John Doe") +
      Heading(24, "Group #0 Area #0 New Uploads", 25) + Entry("README.TXT", "    256", "Read me first") +
      Entry("TOOLS.ZIP", "    512", "Handy tools") +
      Heading(25, "Group #1 Area #0 Utilities", 26) +
      Entry("DISKFIX.ZIP", "  89600", "Checks and mends floppy disks; reports bad sectors and") +
      Continuation("moves data off them") +
      Heading(27, "Group #0 Area #2 Games", 28) + Entry("CHESS.ZIP", "8388480", "Chess") +
      ErrorBlock("CDROM.DIR") +
      Totals("         4", "   8478848");
  EXPECT_EQ(Report(), expected);

  EXPECT_EQ(console.Output(), Searching({"Group #0 Area #0 New Uploads", "Group #1 Area #0 Utilities",
                                         "Group #0 Area #2 Games", "Group #1 Area #1 CD-ROM",
                                         "Group #2 Area #0 Private"}));
  // Output keeps the bytes of the whole run, Text only the final screen, where the last Searching
  // line stands on row 13 in place of the others.
  EXPECT_EQ(console.Text(), std::string(12, '\n') + "Searching: Group #2 Area #0 Private\n");
  EXPECT_EQ(console.Delays(), std::vector<int>{2000});
  EXPECT_EQ(probe.OpenedNames(),
            (std::vector<std::string>{kAreaList, "D:\\DATA\\UPLOADS.DIR", "C:\\FILES\\UTILS\\UTILS.DIR",
                                      "E:\\SPARE\\GAMES.DIR", "C:\\FILES\\CDROM\\CDROM.DIR", "C:\\BBS\\PRIVATE.DIR"}));
}

TEST_F(UploadReport, HostFilesAreOpenedForReadingDenyingNothing) {
  TwoSimpleAreas();
  FileMode = 0x02;
  Run();
  for (const HostProbe::OpenRecord& o : probe.Opens()) {
    if (o.created) {
      EXPECT_EQ(o.name, "XFERBY.TXT");
      EXPECT_EQ(o.file_mode, 0x02) << "the report is created after the mode is set back";
    } else {
      EXPECT_EQ(o.access, FileAccess::Read) << o.name;
      EXPECT_EQ(o.file_mode, 0x40) << o.name;
    }
  }
  EXPECT_EQ(probe.Opens().size(), 4u);
  EXPECT_EQ(FileMode, 0x02);
}

TEST_F(UploadReport, EmptyAreaListGivesHeaderAndTotalsOnly) {
  AddHostFile(kAreaList, "");
  Run();
  EXPECT_EQ(Report(), Header("John Doe") + Totals("         0", "         0"));
  EXPECT_EQ(console.Output(), "");
  // With no area the search line is never drawn, yet the closing pause still happens.
  EXPECT_EQ(console.Text(), "");
  EXPECT_EQ(console.Delays(), std::vector<int>{2000});
}

TEST_F(UploadReport, OnlyFlagsExactlyOneSkipAndSkippedAreasKeepTheirNumber) {
  // 0x03 and 0x81 have bit 0 set too but are scanned: the flags are compared with 1 as a whole.
  // L01 is skipped and still uses up number 1, so the next area is number 2.
  AddHostFile(kAreaList, AreaListBytes({{"F00", "L00", "C:\\", 0x00, 0},
                                        {"F01", "L01", "C:\\", 0x01, 0},
                                        {"F02", "L02", "C:\\", 0x02, 0},
                                        {"F03", "L03", "C:\\", 0x03, 0},
                                        {"F81", "L81", "C:\\", 0x81, 0}}));
  Run();
  EXPECT_EQ(console.Output(), Searching({"Group #0 Area #0 F00", "Group #0 Area #2 F02", "Group #0 Area #3 F03",
                                         "Group #0 Area #4 F81"}));
  // The listings are all missing: an error block even where nothing would match.
  EXPECT_EQ(Report(), Header("John Doe") + ErrorBlock("L00.DIR") + ErrorBlock("L02.DIR") + ErrorBlock("L03.DIR") +
                          ErrorBlock("L81.DIR") + Totals("         0", "         0"));
}

// The group is the code halved, so 0x03 gives 1 and 0xFF gives 127. Each group keeps its own count
// while others come between: c is area 1 of group 0 although b of group 1 stands before it.
TEST_F(UploadReport, AreasAreNumberedWithinTheirGroup) {
  // Group codes 0x04 and 0x05 are both group 2; bit 0 is not looked at.
  AddHostFile(kAreaList, AreaListBytes({{"a", "X", "C:\\", 0, 0x00},
                                        {"b", "X", "C:\\", 0, 0x02},
                                        {"c", "X", "C:\\", 0, 0x01},
                                        {"d", "X", "C:\\", 0, 0x04},
                                        {"e", "X", "C:\\", 0, 0x05},
                                        {"f", "X", "C:\\", 0, 0x03},
                                        {"g", "X", "C:\\", 0, 0xFF}}));
  Run();
  EXPECT_EQ(console.Output(), Searching({"Group #0 Area #0 a", "Group #1 Area #0 b", "Group #0 Area #1 c",
                                         "Group #2 Area #0 d", "Group #2 Area #1 e", "Group #1 Area #1 f",
                                         "Group #127 Area #0 g"}));
}

TEST_F(UploadReport, ListingLocationFollowsNamePrefix) {
  // With 77 characters of directory only two of the name's remain within 79, which leaves UP and
  // no extension.
  const std::string dir77 = "C:\\" + std::string(73, 'X') + "\\";
  struct Case {
    std::string name, dir, opened;
  };
  // A leading at sign, back quote or plus selects the data, fallback or base path in place of the
  // record's directory and is dropped from the file name.
  const std::vector<Case> cases = {
      {"UPLOAD", "C:\\FILES\\", "C:\\FILES\\UPLOAD.DIR"},
      {"@UPLOAD", "C:\\FILES\\", "D:\\DATA\\UPLOAD.DIR"},
      {"`UPLOAD", "C:\\FILES\\", "E:\\SPARE\\UPLOAD.DIR"},
      {"+UPLOAD", "C:\\FILES\\", "C:\\BBS\\UPLOAD.DIR"},
      {"UPLOAD", "C:\\FILES", "C:\\FILESUPLOAD.DIR"},  // no separator is added
      {"@", "C:\\FILES\\", "D:\\DATA\\.DIR"},
      // The base is cut to 79 before ".DIR", which the open's own cut to 79 then drops.
      {"UPLOADS", dir77, dir77 + "UP"},
  };
  for (const Case& c : cases) {
    // The list is replaced for each case, so it holds one area and the last name opened is that
    // area's listing.
    memory.AddFile(kAreaList, AreaRecordBytes({"T", c.name, c.dir, 0, 0}));
    Run();
    EXPECT_EQ(probe.OpenedNames().back(), c.opened) << c.name << " in " << c.dir;
  }
  EXPECT_EQ(Report(), Header("John Doe") + ErrorBlock("UP") + Totals("         0", "         0"));
}

TEST_F(UploadReport, HeaderCapitalisesTheNameAndTheScanUsesItAsGiven) {
  AddHostFile(kAreaList, AreaRecordBytes({"A", "A", "C:\\L\\", 0, 0}));
  // Both spellings count, since the stored uploader is upper-cased before it is compared with the
  // name. The header makes a letter a capital after a blank, an apostrophe or a hyphen.
  AddHostFile("C:\\L\\A.DIR", ListingBytes({{"ONE.ZIP", "one", 1, "john o'hara-smith"},
                                            {"TWO.ZIP", "two", 1, "John O'Hara-Smith"}}));
  Run("JOHN O'HARA-SMITH");
  EXPECT_EQ(Report(), Header("John O'Hara-Smith") + Heading(29, "Group #0 Area #0 A", 30) +
                          Entry("ONE.ZIP", "    128", "one") + Entry("TWO.ZIP", "    128", "two") +
                          Totals("         2", "       256"));
}

TEST_F(UploadReport, TotalsBeyondTenDigitsAndTwoGigabytesAreWrittenWhole) {
  AddHostFile(kAreaList, AreaRecordBytes({"A", "A", "C:\\L\\", 0, 0}));
  // 1200 entries of 65535 blocks of 128 bytes come to 10066176000, which is past 32 bits and has
  // eleven digits for a column of ten.
  AddHostFile("C:\\L\\A.DIR", ListingBytes(std::vector<EntryFixture>(1200, {"BIG.ZIP", "big", 65535, "JOHN DOE"})));
  Run();
  const std::string report = Report();
  const std::string totals = Totals("      1200", "10066176000");
  ASSERT_GE(report.size(), totals.size());
  EXPECT_EQ(report.substr(report.size() - totals.size()), totals);
}

TEST_F(UploadReport, DamagedLengthBytesAreCutToTheirRoom) {
  // The title has room for 39 characters and the name for 8, so the false lengths 255 and 20 must
  // give exactly those and no bytes from beyond the fields.
  AreaFixture area = {std::string(39, 'T'), "ABCDEFGH", "C:\\D\\", 0, 0};
  area.title_length = 255;
  area.name_length = 20;
  AddHostFile(kAreaList, AreaRecordBytes(area));
  Run();
  EXPECT_EQ(console.Output(), Searching({"Group #0 Area #0 " + std::string(39, 'T')}));
  EXPECT_EQ(probe.OpenedNames().back(), "C:\\D\\ABCDEFGH.DIR");
}

TEST_F(UploadReport, SearchingLineClearsWhatWasRightOfIt) {
  AddHostFile(kAreaList, AreaListBytes({{"A much longer area title", "A", "C:\\", 0, 0}, {"B", "B", "C:\\", 0, 0}}));
  ConsoleWindow(1, 20, 80, 20);
  ConsoleWrite("JUNKJUNKJUNKJUNK");
  ConsoleWindow(1, 1, 80, 25);
  Run();
  // The heading starts in column 12, after the 11 characters of "Searching: ". Clearing from there
  // takes in lower rows too, so row 20 keeps its first 11 characters, and nothing of the longer
  // first title is left on row 13.
  EXPECT_EQ(console.Text(), std::string(12, '\n') + "Searching: Group #0 Area #1 B\n" + std::string(6, '\n') +
                                "JUNKJUNKJUN\n");
}

TEST_F(UploadReport, RecordsAppendedDuringTheWalkAreRead) {
  AddHostFile(kAreaList, AreaRecordBytes({"A", "A", "C:\\L\\", 0, 0}));
  AddHostFile("C:\\L\\A.DIR", DirEntryBytes(kReadme));
  AddHostFile("C:\\L\\B.DIR", DirEntryBytes(kTools));
  // Both additions arrive after the first read of their file, so the walk must look for more once
  // its buffer is used up. The totals are 256 + 128 + 512 = 896.
  AppendDuringRun(kAreaList, AreaRecordBytes({"B", "B", "C:\\L\\", 0, 0}));
  AppendDuringRun("C:\\L\\A.DIR", DirEntryBytes({"LATE.ZIP", "Late", 1, "JOHN DOE"}));
  Run();
  EXPECT_EQ(Report(), Header("John Doe") + kSectionA + Entry("LATE.ZIP", "    128", "Late") + kSectionB +
                          Totals("         3", "       896"));
}

TEST_F(UploadReport, FilesCutBelowTheReadPositionEndTheirLoopsAndTheWalkGoesOn) {
  // Both files are longer than one read, so each first read leaves part of
  // a record buffered behind its whole ones; each is cut below that point
  // once the read has returned. Of FBOARDS.DAT's 500 areas, 0 and 1 are
  // scanned and the rest skipped; A.DIR holds 500 entries, the first by the
  // uploader.
  std::vector<AreaFixture> areas(500, AreaFixture{"S", "S", "C:\\L\\", 0x01, 0});
  areas[0] = {"A", "A", "C:\\L\\", 0, 0};
  areas[1] = {"B", "B", "C:\\L\\", 0, 0};
  const std::string area_list = AreaListBytes(areas);
  std::vector<EntryFixture> entries(500, kOther);
  entries[0] = kReadme;
  const std::string listing = ListingBytes(entries);
  // With a shorter file the first read could take all of it, and no partial record would be left
  // in the buffer.
  ASSERT_GT(area_list.size(), 64u * 1024);
  ASSERT_GT(listing.size(), 64u * 1024);
  AddHostFile(kAreaList, area_list);
  AddHostFile("C:\\L\\A.DIR", listing);
  AddHostFile("C:\\L\\B.DIR", DirEntryBytes(kTools));
  // The cut changes the bytes expected at the end of the test as well, so it must follow
  // AddHostFile, which sets them. The read position is then past the end, which ends the loop
  // without an error.
  CutDuringRun(kAreaList, 10 * kAreaRecordBytes);
  CutDuringRun("C:\\L\\A.DIR", 10 * kDirEntrySize);
  Run();
  EXPECT_EQ(Report(), Header("John Doe") + kSectionA + kSectionB + Totals("         2", "       768"));
  EXPECT_EQ(console.Output(), Searching({"Group #0 Area #0 A", "Group #0 Area #1 B"}));
  EXPECT_EQ(console.Delays(), std::vector<int>{2000});
}

// Kept outside the fixture because the observer is a plain function with no test object to write
// to.
std::vector<std::string> handed_on;
void NoteHandedOn(const std::string& dos_name) { handed_on.push_back(dos_name); }

TEST_F(UploadReport, ReadAheadIsHandedEachScannedListingOnceInOrderAndChangesNothing) {
  // More areas than FBOARDS.DAT's buffer holds, every third skipped.
  std::vector<AreaFixture> areas;
  std::vector<std::string> scanned;
  for (int i = 0; i < 1200; ++i) {
    const std::string n = std::to_string(i);
    areas.push_back({"T" + n, "L" + n, "C:\\L\\", static_cast<uint8_t>(i % 3 == 1 ? 0x01 : 0), 0});
    // Of 1200 areas 800 are scanned; the 400 with i % 3 equal to 1 must not be handed on.
    if (i % 3 != 1) scanned.push_back("C:\\L\\L" + n + ".DIR");
  }
  AddHostFile(kAreaList, AreaListBytes(areas));
  AddHostFile("C:\\L\\L0.DIR", DirEntryBytes(kReadme));
  Run();
  const std::string without = Report();
  const std::string screen = console.Output();

  handed_on.clear();
  SetReadAheadObserverForTest(NoteHandedOn);
  SetReadAheadModeForTest(ReadAheadMode::On);
  Run();
  // Mode and observer outlive this test, so they are put back or later tests would run with them.
  SetReadAheadModeForTest(ReadAheadMode::Auto);
  SetReadAheadObserverForTest(nullptr);
  EXPECT_EQ(handed_on, scanned);
  EXPECT_EQ(Report(), without);
  EXPECT_EQ(console.Output(), screen + screen);
}

TEST_F(UploadReport, MissingAreaListEndsRunBeforeTheReportIsCreated) {
  // AddHostFile records the old bytes, so the check in TearDown fails if the run changes the
  // earlier report.
  AddHostFile("XFERBY.TXT", "an earlier report\r\n");  // left byte for byte as it was
  EXPECT_RUN_ENDS(kExitReportedFailure, Run());
  EXPECT_EQ(console.Output(), "Unable to access FBOARDS.DAT!\r\n");
  EXPECT_EQ(console.Bells(), 0);
  EXPECT_EQ(faults.Calls(FileOp::Create, "XFERBY.TXT"), 0);
  EXPECT_TRUE(console.Delays().empty());
}

TEST_F(UploadReport, ReportThatCannotBeCreatedEndsRun) {
  TwoSimpleAreas();
  Fail(FileOp::Create, "XFERBY.TXT");
  EXPECT_RUN_ENDS(kExitReportedFailure, Run());
  EXPECT_EQ(console.Output(), "Unable to create XFERBY.TXT!\r\n");
  EXPECT_FALSE(memory.HasFile("XFERBY.TXT"));
}

struct AreaListReadFailure {
  const char* what;
  bool short_tail;                // ten bytes after the two records
  std::vector<FaultRule> rules;
  std::string screen_after;       // console bytes after the walk's own
  bool walked;                    // the two areas were scanned before the failure
};

class UploadReportReadFailure : public UploadReport, public ::testing::WithParamInterface<AreaListReadFailure> {};

TEST_P(UploadReportReadFailure, EndsRunKeepingSectionsWithoutTotals) {
  const AreaListReadFailure& c = GetParam();
  // With a tail both areas are scanned before the short record is met; with a failing first read
  // none is. Either way the header is already in the report and there are no totals.
  TwoSimpleAreas(c.short_tail ? std::string(10, 'z') : "");
  for (const FaultRule& r : c.rules) faults.AddRule(r);
  EXPECT_RUN_ENDS(kExitReportedFailure, Run());
  std::string walk = c.walked ? Searching({"Group #0 Area #0 A", "Group #0 Area #1 B"}) : "";
  EXPECT_EQ(console.Output(), walk + c.screen_after);
  EXPECT_EQ(Report(), Header("John Doe") + (c.walked ? kSectionA + kSectionB : ""));
  EXPECT_EQ(faults.Calls(FileOp::Close, "FBOARDS.DAT"), 1);
  EXPECT_TRUE(console.Delays().empty());
  if (c.walked) {  // the message follows the heading on the Searching line
    // No line break ends the search line, so the first message lands right behind the heading. The
    // close message goes to the next row of the window, which begins in column 12, hence the 11
    // blanks.
    EXPECT_EQ(console.Text(), std::string(12, '\n') + "Searching: Group #0 Area #1 BUnable to read FBOARDS.DAT!\n" +
                                  (c.rules.empty() ? "" : "           Unable to close FBOARDS.DAT!\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UploadReportReadFailure,
    ::testing::Values(
        AreaListReadFailure{"ShortLastRecord", true, {}, "\a\a\aUnable to read FBOARDS.DAT!\r\n", true},
        AreaListReadFailure{"ShortLastRecordThenCloseFails", true, {{FileOp::Close, "FBOARDS.DAT", 0, 1, EIO}},
                            "\a\a\aUnable to read FBOARDS.DAT!\r\n\a\a\aUnable to close FBOARDS.DAT!\r\n", true},
        AreaListReadFailure{"ReadError", false, {{FileOp::Read, "FBOARDS.DAT", 0, 1, EIO}},
                            "\a\a\aUnable to read FBOARDS.DAT!\r\n", false},
        AreaListReadFailure{"ReadErrorThenCloseFails", false,
                            {{FileOp::Read, "FBOARDS.DAT", 0, 1, EIO}, {FileOp::Close, "FBOARDS.DAT", 0, 1, EIO}},
                            "\a\a\aUnable to read FBOARDS.DAT!\r\n\a\a\aUnable to close FBOARDS.DAT!\r\n", false}),
    [](const ::testing::TestParamInfo<AreaListReadFailure>& info) { return std::string(info.param.what); });

TEST_F(UploadReport, ListingReadFailureMidWalkKeepsEarlierSections) {
  AddHostFile(kAreaList, AreaListBytes({{"A", "A", "C:\\L\\", 0, 0}, {"B", "B", "C:\\L\\", 0, 0}}));
  AddHostFile("C:\\L\\A.DIR", DirEntryBytes(kReadme));
  // The five extra bytes are no whole entry, so kTools is reported first and then the read fails.
  AddHostFile("C:\\L\\B.DIR", DirEntryBytes(kTools) + "short");
  EXPECT_RUN_ENDS(kExitReportedFailure, Run());
  EXPECT_EQ(Report(), Header("John Doe") + kSectionA + kSectionB);
  EXPECT_EQ(console.Text(), std::string(12, '\n') + "Searching: Group #0 Area #1 BUnable to read B.DIR!\n");
  EXPECT_EQ(console.Bells(), 3);
}

TEST_F(UploadReport, AreaListCloseFailureAfterTotalsEndsRunReportKept) {
  TwoSimpleAreas();
  Fail(FileOp::Close, "FBOARDS.DAT");
  EXPECT_RUN_ENDS(kExitReportedFailure, Run());
  // This message has neither the exclamation mark nor the bells that a failed close gives after a
  // failed read.
  EXPECT_EQ(console.Output(), Searching({"Group #0 Area #0 A", "Group #0 Area #1 B"}) + "Unable to close FBOARDS.DAT\r\n");
  EXPECT_EQ(console.Bells(), 0);
  // Not closed, but every byte written is in the file.
  EXPECT_EQ(Report(), Header("John Doe") + kSectionA + kSectionB + Totals("         2", "       768"));
  // The area list is closed first, and its failure ends the run before the report's own close is
  // reached.
  EXPECT_EQ(faults.Calls(FileOp::Close, "XFERBY.TXT"), 0);
  EXPECT_TRUE(console.Delays().empty());
}

TEST_F(UploadReport, ReportCloseFailureEndsRun) {
  TwoSimpleAreas();
  Fail(FileOp::Close, "XFERBY.TXT");
  EXPECT_RUN_ENDS(kExitReportedFailure, Run());
  EXPECT_EQ(console.Output(), Searching({"Group #0 Area #0 A", "Group #0 Area #1 B"}) + "Unable to close XFERBY.TXT\r\n");
  EXPECT_EQ(Report(), Header("John Doe") + kSectionA + kSectionB + Totals("         2", "       768"));
  // The pause comes after the report is closed, so a failed close leaves it out.
  EXPECT_TRUE(console.Delays().empty());
}

TEST_F(UploadReport, FailedWriteOrSizeQueryEndsRunWithDosErrorNumber) {
  struct Case {
    FileOp op;
    const char* file;
    int error;
    int exit_code;
    std::string report;  // what the report holds afterwards
  };
  // A failed write loses the bytes it carried; a failed size query comes
  // after the header, which the end of the run still writes.
  const std::vector<Case> cases = {
      {FileOp::Write, "XFERBY.TXT", ENOSPC, 101, ""},
      {FileOp::Write, "XFERBY.TXT", EIO, 29, ""},
      {FileOp::Write, "XFERBY.TXT", EACCES, 5, ""},
      {FileOp::Size, "FBOARDS.DAT", EIO, 30, Header("John Doe")},
  };
  TwoSimpleAreas();
  for (const Case& c : cases) {
    // Each rule fails one call only, so it is spent in its own run and the next case starts
    // without it.
    Fail(c.op, c.file, c.error);
    SCOPED_TRACE(std::string(c.file) + " errno " + std::to_string(c.error));
    EXPECT_RUN_ENDS(c.exit_code, Run());
    EXPECT_EQ(Report(), c.report);
    EXPECT_EQ(console.Output().find("Unable"), std::string::npos);
    EXPECT_TRUE(console.Delays().empty());
  }
}

TEST_F(UploadReport, FailedWriteMidWalkKeepsWhatWasWritten) {
  // A report larger than the write buffer: the second write fails.
  AddHostFile(kAreaList, AreaRecordBytes({"A", "A", "C:\\L\\", 0, 0}));
  AddHostFile("C:\\L\\A.DIR", ListingBytes(std::vector<EntryFixture>(2000, kReadme)));
  // The 1 is the number of writes let through first, so the opening part reaches the file and the
  // next buffer is lost.
  Fail(FileOp::Write, "XFERBY.TXT", ENOSPC, 1);
  EXPECT_RUN_ENDS(101, Run());
  const std::string report = Report();
  const std::string start = Header("John Doe") + kSectionA;
  ASSERT_GT(report.size(), start.size());
  EXPECT_EQ(report.substr(0, start.size()), start);
  EXPECT_EQ(report.find("Total  Statistics"), std::string::npos);
}

}  // namespace
