// Damaged and hostile host data, run through the whole program: files cut
// at and beside a record boundary, length bytes of 0, of the field's room
// and 255, records of all 0x00 and all 0xFF, a directory, FIFO or device
// where a host file should be, escape sequences in the host's text, and
// paths that climb. Every run is checked to leave the host tree as it was,
// except for the report in the current directory, and to send no raw
// escape byte to standard output.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/expected_report.h"
#include "tests/e2e/tree_snapshot.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

using namespace expected_report;

const std::string kStatus = "c/bbs/status.dat";
const std::string kUsers = "c/bbs/data/user.lst";
const std::string kAreas = "c/bbs/data/fboards.dat";
const std::string kUploads = "c/files/uploads.dir";
const std::string kGames = "c/bbs/data/games.dir";
const std::string kReportPath = "run/XFERBY.TXT";
const std::string kHandleKeys = "H\nJOHN DOE\n";
const std::string kNumberKeys = "N\n5\n";  // user 5 is John Doe

const EntryFixture kReadMe{"README.TXT", "Read me first", 2, "JOHN DOE"};
const EntryFixture kOther{"OTHER.ZIP", "Not his", 10, "ALICE"};
const EntryFixture kTools{"TOOLS.ZIP", "  Handy   tools  ", 4, "john doe"};
const EntryFixture kDoom{"DOOM.ZIP", "A game", 100, "John Doe"};

// A small BBS kept as a map of files under a temporary root: drive C: is
// <root>/c, STATUS.DAT in c/bbs, the data files in c/bbs/data, area 0's
// listing in c/files, area 1's ("@GAMES") beside the data files.
struct HostileBbs {
  std::string root = MakeTempDir();
  std::map<std::string, std::string> files;
  std::vector<AreaFixture> areas{{"Uploads", "UPLOADS", "C:\\FILES\\", 0, 0}, {"Games", "@GAMES", "", 0, 2}};
  std::vector<EntryFixture> uploads{kReadMe, kOther, kTools};
  std::vector<std::pair<std::string, std::string>> more_env;  // beside drive C:

  HostileBbs() {
    files[kStatus] = StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0});
    files[kUsers] = UserListBytes({"", "SYSOP", "Alice", "BOB", "Carol", "John Doe"});
    files[kGames] = ListingBytes({kDoom});
    files["run/.keep"] = "";
  }
  ~HostileBbs() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  std::string Path(const std::string& relative) const { return root + "/" + relative; }

  // Writes every file; areas and uploads become FBOARDS.DAT and UPLOADS.DIR
  // unless a case has put those files in place itself.
  void Write() {
    files.try_emplace(kAreas, AreaListBytes(areas));
    files.try_emplace(kUploads, ListingBytes(uploads));
    for (const auto& [path, bytes] : files) ASSERT_TRUE(WriteHostFile(Path(path), bytes)) << path;
  }

  // Runs xferby with drive C: and the working directory run/, and checks
  // what every run must hold.
  ProcessResult Run(const std::string& keys, std::vector<std::string> args = {"C:\\BBS"}) {
    tree_snapshot::Snapshot before = tree_snapshot::TakeSnapshot(root);
    ProcessOptions options;
    options.args = std::move(args);
    options.env = {{"XFERBY_DRIVE_C", root + "/c"}, {"XFERBY_NO_DELAY", "1"}};
    options.env.insert(options.env.end(), more_env.begin(), more_env.end());
    options.cwd = Path("run");
    options.input = keys;
    options.timeout_ms = 20000;
    ProcessResult r = RunProcess(XferbyBinary(), options);
    EXPECT_FALSE(r.timed_out);
    // Standard error: one line for a reported failure or for input that
    // ended at a prompt, else nothing (nor a sanitizer's report); never a
    // control byte from the host's data.
    if (r.exit_code == 1 || r.exit_code == 255) {
      EXPECT_TRUE(r.err.starts_with(r.exit_code == 1 ? "xferby: cannot " : "xferby: input ended at a prompt,")) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    for (unsigned char c : r.err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F)) << r.err;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "raw ESC on standard output:\n" << r.out;
    for (const std::string& changed : tree_snapshot::Differences(before, tree_snapshot::TakeSnapshot(root)))
      EXPECT_EQ(changed, kReportPath) << "the run changed a file it must not touch";
    return r;
  }

  std::string Report() const { return ReadHostFile(Path(kReportPath)); }
};

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

std::string UploadsSection(size_t whole_records) {
  std::string text;
  if (whole_records >= 1) text += Entry("README.TXT", 256, "Read me first");
  if (whole_records >= 3) text += Entry("TOOLS.ZIP", 512, "Handy tools");
  return text.empty() ? "" : Section("Group #0 Area #0 Uploads") + text;
}
const std::string kGamesSection = Section("Group #1 Area #0 Games") + Entry("DOOM.ZIP", 12800, "A game");

std::string JohnDoeReport() {
  return Header("John Doe") + UploadsSection(3) + kGamesSection + Totals(3, 13568);
}

// The file sizes k x record - 1, k x record and k x record + 1 for k = 0..records.
std::vector<size_t> CutPoints(size_t record, size_t records) {
  std::vector<size_t> sizes;
  for (size_t k = 0; k <= records; ++k)
    for (int d : {-1, 0, 1})
      if (k > 0 || d >= 0) sizes.push_back(k * record + d);
  return sizes;
}

std::string CutTo(const std::string& bytes, size_t size) {
  return size <= bytes.size() ? bytes.substr(0, size) : bytes + std::string(size - bytes.size(), '\x55');
}

// ---------------------------------------------------------------------------
// Files cut at a record boundary and one byte either side of it.

TEST(CutHostFiles, StatusFileShorterThanItsRecordCannotBeRead) {
  for (size_t size : {0, 1, 6252, 6253, 6254}) {
    HostileBbs bbs;
    bbs.files[kStatus] = CutTo(bbs.files[kStatus], size);
    bbs.Write();
    ProcessResult r = bbs.Run(kHandleKeys);
    EXPECT_EQ(r.exit_code, size < 6253 ? 1 : 0) << size;
    if (size < 6253) {
      EXPECT_EQ(r.out, "Unable to read STATUS.DAT!\n") << size;
      EXPECT_EQ(bbs.Report(), "") << size;
    } else {
      EXPECT_EQ(r.out, "") << size;
      EXPECT_EQ(bbs.Report(), JohnDoeReport()) << size;
    }
  }
}

TEST(CutHostFiles, UserListCutShrinksTheSelectableRange) {
  for (size_t size : CutPoints(kUserRecordSize, 6)) {
    HostileBbs bbs;
    bbs.files[kUsers] = CutTo(bbs.files[kUsers], size);
    bbs.Write();
    ProcessResult r = bbs.Run(kNumberKeys);
    long users = static_cast<long>(size / kUserRecordSize) - 1;
    if (users >= 5) {
      EXPECT_EQ(r.exit_code, 0) << size;
      EXPECT_EQ(bbs.Report(), JohnDoeReport()) << size;
    } else {
      // 5 is out of range, so it is asked again until input ends: a break.
      EXPECT_EQ(r.exit_code, 255) << size;
      EXPECT_TRUE(Has(r.out, "(Range: 1-" + std::to_string(users) + ")\n")) << size << "\n" << r.out;
      EXPECT_EQ(bbs.Report(), "") << size;
    }
  }
}

TEST(CutHostFiles, AreaListWithAPartialLastRecordKeepsTheSectionsSoFarAndHasNoTotals) {
  for (size_t size : CutPoints(kAreaRecordSize, 2)) {
    HostileBbs bbs;
    bbs.files[kAreas] = CutTo(AreaListBytes(bbs.areas), size);
    bbs.Write();
    ProcessResult r = bbs.Run(kHandleKeys);
    size_t whole = size / kAreaRecordSize;
    bool partial = size % kAreaRecordSize != 0;
    std::string expected = Header("John Doe") + (whole >= 1 ? UploadsSection(3) : "") +
                           (whole >= 2 ? kGamesSection : "");
    const int64_t files[] = {0, 2, 3}, bytes[] = {0, 768, 13568};
    if (!partial) expected += Totals(files[whole], bytes[whole]);
    EXPECT_EQ(r.exit_code, partial ? 1 : 0) << size;
    EXPECT_EQ(bbs.Report(), expected) << size;
    if (partial)
      EXPECT_TRUE(Has(r.out, "Unable to read FBOARDS.DAT!\n")) << size << "\n" << r.out;
    else
      EXPECT_EQ(r.out, "") << size;
  }
}

TEST(CutHostFiles, ListingWithAPartialLastRecordEndsTheRun) {
  for (size_t size : CutPoints(kDirEntrySize, 3)) {
    HostileBbs bbs;
    bbs.files[kUploads] = CutTo(ListingBytes(bbs.uploads), size);
    bbs.Write();
    ProcessResult r = bbs.Run(kHandleKeys);
    size_t whole = size / kDirEntrySize;
    bool partial = size % kDirEntrySize != 0;
    std::string expected = Header("John Doe") + UploadsSection(whole);
    int64_t files = (whole >= 1) + (whole >= 3) + 1;
    int64_t bytes = (whole >= 1 ? 256 : 0) + (whole >= 3 ? 512 : 0) + 12800;
    if (!partial) expected += kGamesSection + Totals(files, bytes);
    EXPECT_EQ(r.exit_code, partial ? 1 : 0) << size;
    EXPECT_EQ(bbs.Report(), expected) << size;
    if (partial)
      EXPECT_TRUE(Has(r.out, "Searching: Group #0 Area #0 UploadsUnable to read UPLOADS.DIR!\n"))
          << size << "\n" << r.out;
    else
      EXPECT_EQ(r.out, "") << size;
  }
}

// ---------------------------------------------------------------------------
// Length bytes of 0, of the field's room and 255; records of all 0x00 and
// all 0xFF. Each case damages the standard BBS and names the whole report
// it must give; the run ends normally (blank screen) unless `screen` names
// the failure line it must show.

struct DamageCase {
  const char* name;
  std::function<void(HostileBbs&)> damage;
  std::string keys;
  std::function<std::string()> report;
  std::string screen;  // "" = a normal end
};

// A text field written raw: the length byte as given, then the characters,
// which may run past the field's room into the bytes after it.
void PutRaw(std::string& record, size_t offset, int length_byte, const std::string& chars) {
  record[offset] = static_cast<char>(length_byte);
  record.replace(offset + 1, chars.size(), chars);
}

std::string& StatusOf(HostileBbs& bbs) { return bbs.files[kStatus]; }

// Moves a file of the BBS to another relative path.
void Move(HostileBbs& bbs, const std::string& from, const std::string& to) {
  bbs.Write();  // puts FBOARDS.DAT and UPLOADS.DIR into the map
  bbs.files[to] = bbs.files[from];
  bbs.files.erase(from);
  std::filesystem::remove(bbs.Path(from));
}

std::string UserRecord5(HostileBbs& bbs, const std::string& record) {
  return bbs.files[kUsers].substr(0, 5 * kUserRecordSize) + record;
}

const std::string kLongHandle = "JOHN DOE " + std::string(27, 'X');  // 36 characters
const std::string kRunOnZ(8, 'Z');
const std::string kDir43 = "C:\\BBS\\" + std::string(35, 'D') + "\\";
const std::string kDir51 = "C:\\BBS\\" + std::string(43, 'F') + "\\";
const std::string kDir77 = "C:\\" + std::string(73, 'L') + "\\";
const std::string kTitle39 = "\x03" "1" + std::string(36, 'T') + "\x03";
const std::string kDescription81 = std::string(50, 'a') + " " + std::string(30, 'b');

std::string UploadsWith(const std::string& extra_lines, int64_t files, int64_t bytes) {
  return Header("John Doe") + UploadsSection(3) + extra_lines + kGamesSection + Totals(files, bytes);
}

std::string OnlyUploadsEntry(const std::string& capitalised, const std::string& line, int64_t bytes) {
  return Header(capitalised) + Section("Group #0 Area #0 Uploads") + line + Totals(1, bytes);
}

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      // STATUS.DAT: DataPath (room 43), FallbackPath (room 51), BasePath.
      {"DataPathEmpty", [](HostileBbs& b) { StatusOf(b)[814] = 0; }, kHandleKeys, [] { return std::string(); },
       "Unable to access FBOARDS.DAT!\n"},
      {"DataPathFillsItsRoom",
       [](HostileBbs& b) {
         PutTextField(StatusOf(b), 814, 43, kDir43);
         Move(b, kAreas, "c/bbs/" + std::string(35, 'D') + "/fboards.dat");
         Move(b, kGames, "c/bbs/" + std::string(35, 'D') + "/games.dir");
       },
       kHandleKeys, JohnDoeReport, ""},
      {"DataPathLength255RunsOnInsideTheRecordAndIsCutTo79",
       [](HostileBbs& b) {
         // Every byte after the paths is 'Z': the 79 characters used are
         // C:\BBS\DATA\ and 67 Z, with FBOARDS.DAT cut off. @GAMES gives
         // the same 79 characters and .DIR, which the listing open cuts off
         // again: FBOARDS.DAT itself is read as a listing, its first 147
         // bytes match nothing and its partial second record ends the run.
         StatusOf(b) = StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0, 'Z'});
         StatusOf(b)[814] = static_cast<char>(255);
         Move(b, kAreas, "c/bbs/data/" + std::string(67, 'Z'));
       },
       kHandleKeys, [] { return Header("John Doe") + UploadsSection(3); },
       "Searching: Group #1 Area #0 GamesUnable to read " + kRunOnZ + "!\n"},
      {"FallbackPathEmpty",
       [](HostileBbs& b) {
         b.areas[1].listing_name = "`GAMES";
         StatusOf(b)[762] = 0;
       },
       kHandleKeys,
       [] { return Header("John Doe") + UploadsSection(3) + ErrorBlock("GAMES.DIR") + Totals(2, 768); }, ""},
      {"FallbackPathFillsItsRoom",
       [](HostileBbs& b) {
         b.areas[1].listing_name = "`GAMES";
         PutTextField(StatusOf(b), 762, 51, kDir51);
         Move(b, kGames, "c/bbs/" + std::string(43, 'F') + "/games.dir");
       },
       kHandleKeys, JohnDoeReport, ""},
      {"FallbackPathLength255RunsOnIntoDataPath",
       [](HostileBbs& b) {
         // The 79 characters: FallbackPath's 51, DataPath's length byte,
         // C:\BBS\DATA\ and 15 Z of DataPath's room; the listing open
         // cuts the .DIR off again.
         b.areas[1].listing_name = "`GAMES";
         StatusOf(b) = StatusRecordBytes({"C:\\BBS\\", kDir51, "C:\\BBS\\DATA\\", 0, 'Z'});
         StatusOf(b)[762] = static_cast<char>(255);
       },
       kHandleKeys,
       [] { return Header("John Doe") + UploadsSection(3) + ErrorBlock(kRunOnZ) + Totals(2, 768); }, ""},
      {"BasePathEmpty",
       [](HostileBbs& b) {
         b.areas[1].listing_name = "+GAMES";
         StatusOf(b)[0] = 0;
       },
       kHandleKeys,
       [] { return Header("John Doe") + UploadsSection(3) + ErrorBlock("GAMES.DIR") + Totals(2, 768); }, ""},
      {"BasePathLength255IsCutTo79",
       [](HostileBbs& b) {
         b.areas[1].listing_name = "+GAMES";
         PutRaw(StatusOf(b), 0, 255, "C:\\BBS\\" + std::string(63, 'B') + "\\LISTING9" + std::string(176, 'Q'));
         // 79 characters of BasePath and .DIR: the listing open uses the 79.
         Move(b, kGames, "c/bbs/" + std::string(63, 'B') + "/LISTING9");
       },
       kHandleKeys, JohnDoeReport, ""},
      // USER.LST: the handle (room 36), on the number path.
      {"HandleEmptyMatchesEntriesWithoutUploader",
       [](HostileBbs& b) {
         b.files[kUsers] = UserRecord5(b, UserRecordBytes(""));
         b.uploads.push_back({"ANON.ZIP", "No name", 1, ""});
       },
       kNumberKeys, [] { return OnlyUploadsEntry("", Entry("ANON.ZIP", 128, "No name"), 128); }, ""},
      {"HandleFillsItsRoom",
       [](HostileBbs& b) {
         b.files[kUsers] = UserRecord5(b, UserRecordBytes(kLongHandle));
         b.uploads.push_back({"LONG.ZIP", "Long handle", 1, kLongHandle});
       },
       kNumberKeys,
       [] {
         return OnlyUploadsEntry("John Doe X" + std::string(26, 'x'), Entry("LONG.ZIP", 128, "Long handle"), 128);
       },
       ""},
      {"HandleLength255IsCutToItsRoom",
       [](HostileBbs& b) {
         std::string record = UserRecordBytes(kLongHandle, 255);
         std::fill(record.begin() + 37, record.end(), 'Y');  // must not join the handle
         b.files[kUsers] = UserRecord5(b, record);
         b.uploads.push_back({"LONG.ZIP", "Long handle", 1, kLongHandle});
       },
       kNumberKeys,
       [] {
         return OnlyUploadsEntry("John Doe X" + std::string(26, 'x'), Entry("LONG.ZIP", 128, "Long handle"), 128);
       },
       ""},
      // FBOARDS.DAT: the title (room 39), the listing name (8) and directory (77).
      {"TitleEmpty", [](HostileBbs& b) { b.areas[0].title = ""; }, kHandleKeys,
       [] {
         return Header("John Doe") + Section("Group #0 Area #0 ") + Entry("README.TXT", 256, "Read me first") +
                Entry("TOOLS.ZIP", 512, "Handy tools") + kGamesSection + Totals(3, 13568);
       },
       ""},
      {"TitleFillsItsRoomAndLosesItsColourCodes", [](HostileBbs& b) { b.areas[0].title = kTitle39; }, kHandleKeys,
       [] {
         return Header("John Doe") + Section("Group #0 Area #0 " + std::string(36, 'T')) +
                Entry("README.TXT", 256, "Read me first") + Entry("TOOLS.ZIP", 512, "Handy tools") +
                kGamesSection + Totals(3, 13568);
       },
       ""},
      {"TitleLength255IsCutTo39ThenLosesItsColourCodes",
       [](HostileBbs& b) {
         b.areas[0].title = kTitle39;  // ends in a colour code whose partner would be byte 40
         b.areas[0].title_length = 255;
       },
       kHandleKeys,
       [] {
         return Header("John Doe") + Section("Group #0 Area #0 " + std::string(36, 'T')) +
                Entry("README.TXT", 256, "Read me first") + Entry("TOOLS.ZIP", 512, "Handy tools") +
                kGamesSection + Totals(3, 13568);
       },
       ""},
      {"ListingNameEmpty", [](HostileBbs& b) { b.areas[0].name_length = 0; }, kHandleKeys,
       [] { return Header("John Doe") + ErrorBlock(".DIR") + kGamesSection + Totals(1, 12800); }, ""},
      {"ListingNameFillsItsRoom",
       [](HostileBbs& b) {
         b.areas[0].listing_name = "UPLOADS1";
         Move(b, kUploads, "c/files/uploads1.dir");
       },
       kHandleKeys, JohnDoeReport, ""},
      {"ListingNameLength255IsCutToItsRoom",
       [](HostileBbs& b) {
         b.areas[0].listing_name = "UPLOADS1";
         b.areas[0].name_length = 255;
         Move(b, kUploads, "c/files/uploads1.dir");
       },
       kHandleKeys, JohnDoeReport, ""},
      {"ListingDirEmpty", [](HostileBbs& b) { b.areas[0].dir_length = 0; }, kHandleKeys,
       [] { return Header("John Doe") + ErrorBlock("UPLOADS.DIR") + kGamesSection + Totals(1, 12800); }, ""},
      {"ListingDirFillsItsRoomAndThePathIsCutTo79",
       [](HostileBbs& b) {
         // The directory and UPLOADS are cut to 79 (...\UP), .DIR is added
         // and the listing open cuts it off again.
         b.areas[0].listing_dir = kDir77;
         Move(b, kUploads, "c/" + std::string(73, 'L') + "/UP");
       },
       kHandleKeys, JohnDoeReport, ""},
      {"ListingDirLength255IsCutToItsRoom",
       [](HostileBbs& b) {
         b.areas[0].listing_dir = kDir77;
         b.areas[0].dir_length = 255;
         Move(b, kUploads, "c/" + std::string(73, 'L') + "/UP");
       },
       kHandleKeys, JohnDoeReport, ""},
      // Listing entries: the file name (room 12), description (81), uploader (49).
      {"FileNameEmpty", [](HostileBbs& b) { b.uploads.push_back({"", "Nameless", 1, "JOHN DOE"}); }, kHandleKeys,
       [] { return UploadsWith(Entry("", 128, "Nameless"), 4, 13696); }, ""},
      {"FileNameFillsItsRoom",
       [](HostileBbs& b) { b.uploads.push_back({"ABCDEFGH.TXT", "Twelve", 1, "JOHN DOE"}); }, kHandleKeys,
       [] { return UploadsWith(Entry("ABCDEFGH.TXT", 128, "Twelve"), 4, 13696); }, ""},
      {"FileNameLength255IsCutToItsRoom",
       [](HostileBbs& b) {
         EntryFixture e{"ABCDEFGH.TXT", "Twelve", 1, "JOHN DOE"};
         e.name_length = 255;
         b.uploads.push_back(e);
       },
       kHandleKeys, [] { return UploadsWith(Entry("ABCDEFGH.TXT", 128, "Twelve"), 4, 13696); }, ""},
      {"DescriptionEmpty", [](HostileBbs& b) { b.uploads.push_back({"EMPTY.TXT", "", 1, "JOHN DOE"}); },
       kHandleKeys, [] { return UploadsWith(Entry("EMPTY.TXT", 128, ""), 4, 13696); }, ""},
      {"DescriptionFillsItsRoomAndIsCutTo78",
       [](HostileBbs& b) { b.uploads.push_back({"LONG.TXT", kDescription81, 1, "JOHN DOE"}); }, kHandleKeys,
       [] {
         return UploadsWith(Entry("LONG.TXT", 128, std::string(50, 'a')) + Continuation(std::string(27, 'b')), 4,
                            13696);
       },
       ""},
      {"DescriptionLength255IsCutToItsRoomThenTo78",
       [](HostileBbs& b) {
         EntryFixture e{"LONG.TXT", kDescription81, 1, "JOHN DOE"};
         e.description_length = 255;
         b.uploads.push_back(e);
       },
       kHandleKeys,
       [] {
         return UploadsWith(Entry("LONG.TXT", 128, std::string(50, 'a')) + Continuation(std::string(27, 'b')), 4,
                            13696);
       },
       ""},
      {"UploaderEmptyMatchesNoTypedHandle",
       [](HostileBbs& b) { b.uploads.push_back({"ANON.ZIP", "No name", 1, ""}); }, kHandleKeys, JohnDoeReport,
       ""},
      {"UploaderFillsItsRoomWithTrailingBlanksDoesNotMatch",
       [](HostileBbs& b) { b.uploads.push_back({"BLANKS.ZIP", "Padded", 1, "JOHN DOE" + std::string(41, ' ')}); },
       kHandleKeys, JohnDoeReport, ""},
      {"UploaderLength255IsCutToItsRoomAndDoesNotMatch",
       [](HostileBbs& b) {
         EntryFixture e{"CUT.ZIP", "Cut", 1, "JOHN DOE"};
         e.uploader_length = 255;
         b.uploads.push_back(e);
       },
       kHandleKeys, JohnDoeReport, ""},
      // Whole records of 0x00 and of 0xFF.
      {"StatusAllZero", [](HostileBbs& b) { StatusOf(b) = std::string(kStatusRecordSize, '\0'); }, kHandleKeys,
       [] { return std::string(); }, "Unable to access FBOARDS.DAT!\n"},
      {"StatusAllFF", [](HostileBbs& b) { StatusOf(b) = std::string(kStatusRecordSize, '\xFF'); }, kHandleKeys,
       [] { return std::string(); }, "Unable to access FBOARDS.DAT!\n"},
      {"UserAllZeroMatchesAnAllZeroEntry",
       [](HostileBbs& b) {
         b.files[kUsers] = UserRecord5(b, std::string(kUserRecordSize, '\0'));
         b.files[kUploads] = ListingBytes(b.uploads) + std::string(kDirEntrySize, '\0');
       },
       kNumberKeys, [] { return OnlyUploadsEntry("", Entry("", 0, ""), 0); }, ""},
      {"UserAllFFIsCutToItsRoom",
       [](HostileBbs& b) {
         b.files[kUsers] = UserRecord5(b, std::string(kUserRecordSize, '\xFF'));
         b.uploads.push_back({"FF.ZIP", "Odd handle", 1, std::string(36, '\xFF')});
       },
       kNumberKeys,
       [] { return OnlyUploadsEntry(std::string(36, '\xFF'), Entry("FF.ZIP", 128, "Odd handle"), 128); }, ""},
      {"AreaAllZero",
       [](HostileBbs& b) { b.files[kAreas] = AreaListBytes(b.areas) + std::string(kAreaRecordSize, '\0'); },
       kHandleKeys,
       [] { return Header("John Doe") + UploadsSection(3) + kGamesSection + ErrorBlock(".DIR") + Totals(3, 13568); },
       ""},
      {"AreaAllFF",
       [](HostileBbs& b) { b.files[kAreas] = AreaListBytes(b.areas) + std::string(kAreaRecordSize, '\xFF'); },
       kHandleKeys,
       [] {
         return Header("John Doe") + UploadsSection(3) + kGamesSection +
                ErrorBlock(std::string(8, '\xFF')) + Totals(3, 13568);
       },
       ""},
      {"EntryAllZero",
       [](HostileBbs& b) { b.files[kUploads] = ListingBytes(b.uploads) + std::string(kDirEntrySize, '\0'); },
       kHandleKeys, JohnDoeReport, ""},
      {"EntryAllFF",
       [](HostileBbs& b) { b.files[kUploads] = ListingBytes(b.uploads) + std::string(kDirEntrySize, '\xFF'); },
       kHandleKeys, JohnDoeReport, ""},
  };
  return cases;
}

TEST(DamagedRecords, LengthBytesAndWholeRecordsGiveTheirDefinedOutcome) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    HostileBbs bbs;
    c.damage(bbs);
    bbs.Write();
    ProcessResult r = bbs.Run(c.keys);
    // Every case with a message on the screen is a reported failure.
    EXPECT_EQ(r.exit_code, c.screen.empty() ? 0 : 1);
    if (c.screen.empty())
      EXPECT_EQ(r.out, "");
    else
      EXPECT_TRUE(Has(r.out, c.screen)) << r.out;
    EXPECT_EQ(bbs.Report(), c.report());
  }
}

// ---------------------------------------------------------------------------
// A directory, a FIFO or a device where a host file should be.

enum class Kind { Directory, Fifo, DevNull, DevZero };

void PutInPlace(const std::string& path, Kind kind) {
  std::filesystem::remove(path);
  switch (kind) {
    case Kind::Directory: std::filesystem::create_directories(path); break;
    case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; break;
    case Kind::DevNull: std::filesystem::create_symlink("/dev/null", path); break;
    case Kind::DevZero: std::filesystem::create_symlink("/dev/zero", path); break;
  }
}

TEST(HostFileKinds, DirectoryFifoOrDeviceFailsAsAMissingFileDoes) {
  struct Case {
    std::string file;
    std::string keys;
    std::string screen;  // "" = a normal end
    std::function<std::string()> report;
  };
  const std::vector<Case> cases = {
      {kStatus, kHandleKeys, "Unable to access STATUS.DAT!\n", [] { return std::string(); }},
      {kUsers, kNumberKeys, "Unable to access USER.LST!\n", [] { return std::string(); }},
      {kAreas, kHandleKeys, "Unable to access FBOARDS.DAT!\n", [] { return std::string(); }},
      {kUploads, kHandleKeys, "",
       [] { return Header("John Doe") + ErrorBlock("UPLOADS.DIR") + kGamesSection + Totals(1, 12800); }},
  };
  for (const Case& c : cases) {
    for (Kind kind : {Kind::Directory, Kind::Fifo, Kind::DevNull, Kind::DevZero}) {
      SCOPED_TRACE(c.file + " as kind " + std::to_string(static_cast<int>(kind)));
      HostileBbs bbs;
      bbs.Write();
      PutInPlace(bbs.Path(c.file), kind);
      ProcessResult r = bbs.Run(c.keys);
      EXPECT_EQ(r.exit_code, c.screen.empty() ? 0 : 1);
      if (c.screen.empty())
        EXPECT_EQ(r.out, "");
      else
        EXPECT_TRUE(Has(r.out, c.screen)) << r.out;
      EXPECT_EQ(bbs.Report(), c.report());
    }
  }
}

TEST(HostFileKinds, DataFileThatIsNotAFileIsTakenFromTheFallbackPath) {
  for (Kind kind : {Kind::Directory, Kind::Fifo, Kind::DevNull, Kind::DevZero}) {
    SCOPED_TRACE(static_cast<int>(kind));
    HostileBbs bbs;
    bbs.files[kStatus] = StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 1});
    bbs.Write();
    WriteHostFile(bbs.Path("c/bbs/fboards.dat"), bbs.files[kAreas]);
    PutInPlace(bbs.Path(kAreas), kind);
    ProcessResult r = bbs.Run(kHandleKeys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bbs.Report(), JohnDoeReport());
  }
}

// ---------------------------------------------------------------------------
// Escape sequences in the host's text. On the screen every byte but the
// console's own controls (bell, backspace, CR, LF) is a code page 437
// glyph, so ESC shows as U+2190; the report carries the host's bytes as
// stored, which is what the report format is.

TEST(EscapeSequencesInHostData, AreaTitleAndListingNameShowAsGlyphsOnTheScreen) {
  HostileBbs bbs;
  const std::string title = "\x1b[2J\x1b]0;pwned\x07Up";
  bbs.areas[0].title = title;
  bbs.areas[0].listing_name = "\x1b[5mUP";
  // The listing ends in a partial record, so the run stops with the
  // heading and the listing's name on the screen.
  bbs.files["c/files/\x1b[5mUP.DIR"] = ListingBytes({kReadMe}) + "partial";
  bbs.Write();
  ProcessResult r = bbs.Run(kHandleKeys);
  EXPECT_EQ(r.exit_code, 1);
  // The BEL sounds the bell and takes no cell; ESC is ←.
  EXPECT_TRUE(Has(r.out, "Searching: Group #0 Area #0 ←[2J←]0;pwnedUpUnable to read ←[5mUP.DIR!\n")) << r.out;
  // Standard error names the DOS name and the host path with ESC written out.
  EXPECT_TRUE(Has(r.err, "cannot read C:\\FILES\\\\x1b[5mUP.DIR (host path " + bbs.Path("c/files/\\x1b[5mUP.DIR") +
                             "): the file ends inside a record\n"))
      << r.err;
  EXPECT_EQ(bbs.Report(), Header("John Doe") + Section("Group #0 Area #0 " + title) +
                              Entry("README.TXT", 256, "Read me first"));
}

TEST(EscapeSequencesInHostData, HandleFileNameAndDescriptionReachTheReportAsStored) {
  HostileBbs bbs;
  const std::string handle = "\x1b[2JX";
  const std::string file_name = "\x1b[2J.EXE";
  const std::string description = "\x1b]0;owned\x07 \x1b[31mred\x1b[?1049h";
  bbs.files[kUsers] = UserRecord5(bbs, UserRecordBytes(handle));
  bbs.uploads.push_back({file_name, description, 1, "\x1b[2jx"});
  bbs.Write();
  ProcessResult r = bbs.Run(kNumberKeys);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  // CapitaliseName lowers the X (the J begins a word after the 2).
  EXPECT_EQ(bbs.Report(), OnlyUploadsEntry("\x1b[2Jx", Entry(file_name, 128, description), 128));
}

// ---------------------------------------------------------------------------
// Paths that climb stay inside their drive, as on DOS: `..` at a drive's
// root stays there, and a name without a drive letter is on the drive that
// holds the current directory. The decoy each case leaves outside the
// drive (or at the plain place) shows which file was read.

TEST(ClimbingPaths, StayInsideTheirDrive) {
  struct Case {
    const char* name;
    std::function<void(HostileBbs&)> setup;
  };
  const std::vector<Case> cases = {
      {"ListingDirAboveTheDriveRoot",
       [](HostileBbs& b) {
         b.areas[0].listing_dir = "C:\\FILES\\..\\..\\OUTSIDE\\";
         b.files["c/outside/uploads.dir"] = ListingBytes(b.uploads);
         b.files["outside/uploads.dir"] = ListingBytes({kOther});
         b.files[kUploads] = ListingBytes({kOther});
       }},
      {"ListingDirRelativeToTheCurrentDirectory",
       [](HostileBbs& b) {
         // Drive D: is the root, so it holds the working directory run/.
         b.more_env = {{"XFERBY_DRIVE_D", b.root}};
         b.areas[0].listing_dir = "..\\C\\FILES\\SUB\\..\\";
         b.files["c/files/sub/.keep"] = "";
       }},
      {"ListingDirThatClimbsFromTheCurrentDrive",
       [](HostileBbs& b) {
         b.more_env = {{"XFERBY_DRIVE_D", b.root}};
         b.areas[0].listing_dir = "..\\..\\..\\..\\C\\FILES\\";
       }},
      {"DataPathThatClimbs",
       [](HostileBbs& b) {
         b.files[kStatus] = StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\..\\..\\ELSEWHERE\\", 0});
         b.files["c/elsewhere/fboards.dat"] = AreaListBytes(b.areas);
         b.files["c/elsewhere/games.dir"] = b.files[kGames];
         b.files[kAreas] = AreaListBytes({b.areas[1]});
         b.files[kGames] = ListingBytes({kOther});
       }},
      {"DataPathThatClimbsAboveTheDriveRoot",
       [](HostileBbs& b) {
         b.files[kStatus] = StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\..\\..\\ELSEWHERE\\", 0});
         b.files["c/elsewhere/fboards.dat"] = AreaListBytes(b.areas);
         b.files["c/elsewhere/games.dir"] = b.files[kGames];
         b.files["elsewhere/fboards.dat"] = AreaListBytes({b.areas[1]});
         b.files[kAreas] = AreaListBytes({b.areas[1]});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostileBbs bbs;
    c.setup(bbs);
    bbs.Write();
    ProcessResult r = bbs.Run(kHandleKeys);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(bbs.Report(), JohnDoeReport());
  }
}

}  // namespace
