// build/xferstat as a process: its exit codes, what standard error says,
// and the -o file, on the small host written to a temporary drive C:.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/sanitizer_build.h"
#include "tests/xferstat/xferstat_host.h"

namespace {

// The small host under a fresh drive C:, changed by `edit` first.
std::string MakeHost(void (*edit)(std::map<std::string, std::string>&) = nullptr) {
  // The files are keyed by their DOS names, and `edit` works on that map before anything reaches
  // the disk. Being a plain function pointer, it accepts a lambda only if the lambda captures
  // nothing.
  std::string drive = MakeTempDir();
  std::map<std::string, std::string> files = SmallHostFiles();
  if (edit != nullptr) edit(files);
  // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
  // function that returns a string.
  EXPECT_TRUE(WriteHostFiles(drive, files));
  return drive;
}

ProcessResult Xferstat(const std::string& drive, std::vector<std::string> args, const std::string& cwd = "") {
  ProcessOptions options;
  options.args = std::move(args);
  // An empty LC_ALL counts as unset, so LANG decides the locale and the messages of the system
  // stay in English.
  options.env = {{"XFERBY_DRIVE_C", drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  options.cwd = cwd;
  return RunProcess(XferstatBinary(), options);
}

struct ExitCase;
// Declared before the tests that use the type, so that googletest prints a case by its name
// instead of dumping its bytes.
void PrintTo(const ExitCase& c, std::ostream* os);

// One run of the command and what it must give. The exit codes are 0 for a report, 1 when nothing
// was selected and 2 for a usage error or a failure.
struct ExitCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  // Changes the small host before it is written; nullptr leaves it as it is.
  void (*edit)(std::map<std::string, std::string>&);
  // An argument that starts with @DRIVE@ gets the temporary directory of drive C: in its place,
  // which is not known until the test runs.
  std::vector<std::string> args;
  int exit_code;
  const char* error_holds;  // a piece of standard error ("" = it is empty)
};

// The file stays but is empty, which is a host without areas and exit 1. NoAreaList removes the
// file, which is a failure and exit 2.
void NoAreas(std::map<std::string, std::string>& f) { f["C:\\BBS\\DATA\\FBOARDS.DAT"] = ""; }
void NoStatus(std::map<std::string, std::string>& f) { f.erase("C:\\BBS\\STATUS.DAT"); }
// The length must stay below that of the whole record, or the run would not report a short one.
void ShortStatus(std::map<std::string, std::string>& f) { f["C:\\BBS\\STATUS.DAT"].resize(6252); }
void NoAreaList(std::map<std::string, std::string>& f) { f.erase("C:\\BBS\\DATA\\FBOARDS.DAT"); }
void NoUserList(std::map<std::string, std::string>& f) { f.erase("C:\\BBS\\DATA\\USER.LST"); }
// Three bytes after the last whole record make a short record at the end. The areas before it
// still count, so the run warns and exits with 0.
void ShortAreaList(std::map<std::string, std::string>& f) { f["C:\\BBS\\DATA\\FBOARDS.DAT"] += "xyz"; }

const std::vector<ExitCase>& ExitCases() {
  // The small host has a listing that is not there and one that ends short, and a run without -q
  // warns of both. So each row that expects an empty standard error passes -q. USER.LST holds two
  // users, which makes 3 the first number past its end.
  static const std::vector<ExitCase> cases = {
      {"SelectedEntries", nullptr, {"-q", "-u", "john doe", "C:\\BBS"}, 0, ""},
      {"SelectedByNumber", nullptr, {"-q", "-n", "2", "--top", "1", "C:\\BBS"}, 0, ""},
      {"HostPathAsDataDir", nullptr, {"-q", "--areas", "@DRIVE@/bbs"}, 0, ""},
      {"NothingSelected", nullptr, {"-q", "-u", "NOBODY", "C:\\BBS"}, 1, ""},
      {"EmptyAreaList", NoAreas, {"-q", "--top", "0", "C:\\BBS"}, 1, ""},
      {"ShortAreaListWarns", ShortAreaList, {"-u", "JANE", "C:\\BBS"}, 0, "FBOARDS.DAT ends in a short record"},
      {"MissingListingWarns", nullptr, {"-u", "JANE", "C:\\BBS"}, 0,
       "warning: Group #1 Area #1 Missing: C:\\NONE\\MISSING.DIR cannot be opened"},
      {"ShortListingWarns", nullptr, {"-u", "JANE", "C:\\BBS"}, 0,
       "warning: Group #0 Area #2 Short: C:\\SHORT\\SHORT.DIR ends in a short record after 1 entry\n"},
      {"NoDataDir", nullptr, {}, 2, "xferstat: DATADIR, the directory of STATUS.DAT, is missing\n"},
      {"TwoDataDirs", nullptr, {"C:\\BBS", "C:\\OTHER"}, 2, "xferstat: "},
      {"UnquotedNameIsRefused", nullptr, {"-u", "JOHN", "DOE", "C:\\BBS"}, 2, "C:\\BBS"},
      {"OneGroupPerOption", nullptr, {"-g", "0", "1", "C:\\BBS"}, 2, "C:\\BBS"},
      {"RepeatedSelectorsAreAUnion", nullptr, {"-q", "-u", "NOBODY", "-u", "JOHN DOE", "-n", "2", "C:\\BBS"}, 0, ""},
      {"UnknownOption", nullptr, {"--frobnicate", "C:\\BBS"}, 2, "--frobnicate"},
      {"UnknownFormat", nullptr, {"-f", "xml", "C:\\BBS"}, 2, "xml"},
      {"NegativeTop", nullptr, {"--top", "-1", "C:\\BBS"}, 2, "xferstat: --top: expected a number of uploaders, 0 for all; got '-1'\n"},
      {"TopWithoutItsNumber", nullptr, {"--top", "C:\\BBS"}, 2,
       "xferstat: --top: expected a number of uploaders, 0 for all; got 'C:\\BBS'\n"},
      {"GroupInHex", nullptr, {"-g", "0x1", "C:\\BBS"}, 2, "xferstat: --group: expected a group number from 0 to 127; got '0x1'\n"},
      {"UserNumberWithLeadingZeros", nullptr, {"-q", "-n", "002", "--top", "1", "C:\\BBS"}, 0, ""},
      {"UserNumberWithASign", nullptr, {"-n", "+2", "C:\\BBS"}, 2, "--user-number: expected a user number of USER.LST; got '+2'"},
      // Numbers are decimal whatever their leading zeros; nothing else is a number.
      {"UserNumberWithALeadingZeroIsDecimal", nullptr, {"-n", "010", "C:\\BBS"}, 2,
       "user number 10 is outside the range of USER.LST (1-2)"},
      {"ExcludedNumberWithALeadingZeroIsDecimal", nullptr, {"--exclude-number", "0010", "C:\\BBS"}, 2,
       "user number 10 is outside"},
      {"UserNumberInHex", nullptr, {"-n", "0x12", "C:\\BBS"}, 2,
       "xferstat: --user-number: expected a user number of USER.LST; got '0x12'\n"},
      {"EmptyUserNumber", nullptr, {"-n", "", "C:\\BBS"}, 2,
       "xferstat: --user-number: expected a user number of USER.LST; got ''\n"},
      {"TopPastTheLargestCount", nullptr, {"--top", "99999999999999999999", "C:\\BBS"}, 2,
       "xferstat: --top: expected a number of uploaders, 0 for all; got '99999999999999999999'\n"},
      {"EmptyDataDir", nullptr, {""}, 2, "xferstat: DATADIR: an empty name is no directory"},
      // A pattern is matched whole, however long: 300 stars and a name
      // nobody has select nobody.
      {"LongPatternIsTakenWhole", nullptr, {"-q", "-m", std::string(300, '*') + "NO-SUCH-NAME", "C:\\BBS"}, 1, ""},
      {"WidthTooNarrow", nullptr, {"--width", "40", "C:\\BBS"}, 2,
       "xferstat: --width: expected 0 (no limit) or a number of columns from 80 to 1000; got '40'\n"},
      {"TypedControlBytesEscaped", nullptr, {"-f", "\x1b]0;x\x07", "C:\\BBS"}, 2,
       "xferstat: --format: expected text, ansi, json, jsonl, csv or html; got '\\x1b]0;x\\x07'\n"},
      {"TwoViews", nullptr, {"--top", "3", "--areas", "C:\\BBS"}, 2, "excludes"},
      {"BadRankMeasure", nullptr, {"--top", "3", "--by", "size", "C:\\BBS"}, 2, "--by"},
      {"GroupOutOfRange", nullptr, {"-g", "128", "C:\\BBS"}, 2, "--group"},
      {"NameTheCodePageLacks", nullptr, {"-u", "EURO \xe2\x82\xac", "C:\\BBS"}, 2, "code page 437"},
      {"NameThatIsNotUtf8", nullptr, {"-u", "\xff", "C:\\BBS"}, 2, "code page 437"},
      {"MissingStatus", NoStatus, {"C:\\BBS"}, 2, "xferstat: C:\\BBS\\STATUS.DAT: cannot be opened (No such file or directory)\n"},
      {"MissingStatusNamedAsTyped", NoStatus, {"@DRIVE@/bbs"}, 2, "/bbs/STATUS.DAT: cannot be opened (No such"},
      {"DriveWithoutItsVariable", nullptr, {"d:\\bbs"}, 2,
       "xferstat: d:\\bbs\\STATUS.DAT: cannot be opened (drive D: has no host directory; set XFERBY_DRIVE_D to the "
       "directory that stands for D:, or name it under [drives] in xferby.toml)\n"},
      {"MissingHeader", nullptr, {"--header", "/nonexistent-art.ans", "C:\\BBS"}, 2,
       "xferstat: /nonexistent-art.ans: cannot be read (No such file or directory)\n"},
      {"FooterThatIsADirectory", nullptr, {"--footer", "/", "C:\\BBS"}, 2, "xferstat: /: cannot be read (Is a directory)\n"},
      {"ExcludedNumberPastTheEnd", nullptr, {"--exclude-number", "3", "C:\\BBS"}, 2, "user number 3 is outside"},
      {"ShortStatus", ShortStatus, {"C:\\BBS"}, 2, "STATUS.DAT: shorter than its record"},
      {"MissingAreaList", NoAreaList, {"C:\\BBS"}, 2, "FBOARDS.DAT: cannot be opened"},
      {"MissingUserList", NoUserList, {"-n", "1", "C:\\BBS"}, 2, "USER.LST: cannot be opened"},
      {"UserNumberZero", nullptr, {"-n", "0", "C:\\BBS"}, 2, "user number 0 is outside the range of USER.LST (1-2)"},
      {"UserNumberPastTheEnd", nullptr, {"-n", "3", "C:\\BBS"}, 2, "user number 3 is outside"},
      {"OutputInAMissingDirectory", nullptr, {"-o", "/nonexistent-dir/out.txt", "C:\\BBS"}, 2,
       "/nonexistent-dir/out.txt: cannot be created"},
      {"EmptyOutputName", nullptr, {"-o", "", "C:\\BBS"}, 2,
       "xferstat: --output: an empty name is no file (- is standard output)\n"},
  };
  return cases;
}

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class XferstatExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(XferstatExit, CodeAndStandardError) {
  const ExitCase& c = GetParam();
  std::string drive = MakeHost(c.edit);
  std::vector<std::string> args;
  // Taken by value, because the argument may be changed below and the table must stay as it is.
  for (std::string a : c.args) {
    // Searching backwards from position 0 matches at the start alone, and 7 is the length of the
    // mark. "@DRIVE@/bbs" becomes the drive's directory followed by "/bbs", which the command must
    // find although the directory on disk is named BBS.
    if (a.rfind("@DRIVE@", 0) == 0) a = drive + a.substr(7);
    args.push_back(a);
  }
  ProcessResult r = Xferstat(drive, args);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  // An empty piece is found in any text, so the rows that expect silence need a comparison of
  // their own.
  if (*c.error_holds == '\0') {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.error_holds), std::string::npos) << r.err;
  }
  // Usage errors and failures leave standard output empty.
  if (c.exit_code == 2) {
    EXPECT_EQ(r.out, "");
  }
}

// Names each test after its row, as in Table/XferstatExit.CodeAndStandardError/NoDataDir, so that
// a failure points to the row and a filter can pick it.
INSTANTIATE_TEST_SUITE_P(Table, XferstatExit, ::testing::ValuesIn(ExitCases()),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// A leading zero changes nothing: group 010 and the top 010 are ten, as the
// query line says.
TEST(XferstatCommandLine, LeadingZerosAreDecimal) {
  // Read as octal, 010 would be 8. The small host has no group 10, so nothing is selected and the
  // exit is 1, yet the json with its query line is still written.
  ProcessResult r = Xferstat(MakeHost(), {"-q", "--top", "010", "-g", "010", "-f", "json", "C:\\BBS"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.out.find("\"query\":\"Top 10 uploaders by files, of files uploaded by anyone, in group 10"), std::string::npos)
      << r.out;
}

TEST(XferstatCommandLine, HelpShowsEveryOptionAndVersionItsNumber) {
  // Help and version are answered without a host, so the drive is left empty.
  ProcessResult help = Xferstat("", {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: xferstat [OPTIONS] DATADIR\n", 0), 0u) << help.out;
  // The blank after --exclude keeps --exclude-number and --exclude-match from standing in for it.
  for (const char* option : {"--user", "--user-number", "--match", "--exclude ", "--exclude-number", "--exclude-match",
                             "--file", "--group", "--area", "--include-skipped", "--top", "--by", "--areas", "--dupes",
                             "--format", "--output", "--width", "--color", "--title", "--header", "--footer",
                             "--quiet", "--help", "--version", "\nEXAMPLES\n", "xferstat -q -f json -o /var/www/bbs/uploads.json 'C:\\BBS'"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // Words for people, not the parser's labels.
  for (const char* label : {"INT", "TEXT:", "{", "NONNEGATIVE", "Excludes", "[0 - "})
    EXPECT_EQ(help.out.find(label), std::string::npos) << label;
  for (size_t at = 0, end; at < help.out.size(); at = end + 1) {
    end = help.out.find('\n', at);
    // The newline at `end` is not counted: 79 characters is the longest line allowed, one less
    // than an 80-column screen.
    EXPECT_LE(end - at, 79u) << help.out.substr(at, end - at);
  }
  ProcessResult version = Xferstat("", {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "xferstat 1.0\n");
}

// A bulletin's art goes before and after the output byte for byte, to
// standard output and to -o alike; a run that reads no FBOARDS.DAT writes
// neither.
TEST(XferstatBulletin, HeaderAndFooterAreCopiedAsTheyAre) {
  const std::string drive = MakeHost();
  const std::string dir = MakeTempDir();
  const std::string header = std::string("\x1b[2J\x1b[1;37;44m\xc9\xcd\xbb TOP \r\n\0\x1a", 22);
  const std::string footer = "\x1b[0m\xc8\xcd\xbc\r\n";
  ASSERT_TRUE(WriteHostFile(dir + "/head.ans", header));
  ASSERT_TRUE(WriteHostFile(dir + "/foot.ans", footer));
  const std::vector<std::string> plain = {"-q", "--top", "3", "-f", "ansi", "C:\\BBS"};
  // The same run without art gives the middle part that both framed runs must repeat byte for
  // byte.
  ProcessResult bare = Xferstat(drive, plain);
  ASSERT_EQ(bare.exit_code, 0);
  std::vector<std::string> framed = {"--header", dir + "/head.ans", "--footer", dir + "/foot.ans"};
  framed.insert(framed.end(), plain.begin(), plain.end());
  ProcessResult out = Xferstat(drive, framed);
  EXPECT_EQ(out.exit_code, 0) << out.err;
  EXPECT_EQ(out.out, header + bare.out + footer);
  // The arguments stay as they were with -o put before them, so the file must hold what standard
  // output got in the run above.
  framed.insert(framed.begin(), {"-o", dir + "/TOPUP.ANS"});
  ASSERT_EQ(Xferstat(drive, framed).exit_code, 0);
  EXPECT_EQ(ReadHostFile(dir + "/TOPUP.ANS"), header + bare.out + footer);
  // The header given here can be read, so the empty output shows that the art is held back until
  // the area list has been read.
  ProcessResult failed = Xferstat(MakeHost(NoAreaList), {"--header", dir + "/head.ans", "C:\\BBS"});
  EXPECT_EQ(failed.exit_code, 2);
  EXPECT_EQ(failed.out, "");
}

TEST(XferstatWarnings, QuietSaysNothingAndHostBytesReachStandardErrorAsGlyphs) {
  std::string drive = MakeHost([](std::map<std::string, std::string>& f) {
    // Beside a listing that is there: with none read, the run fails.
    f["C:\\BBS\\DATA\\FBOARDS.DAT"] =
        AreaListBytes({{"Bad\x1b[2J\x07title", "GONE", "C:\\NONE\\", 0, 0}, {"Uploads", "@UPLOADS", "", 0, 0}});
  });
  ProcessResult loud = Xferstat(drive, {"C:\\BBS"});
  EXPECT_EQ(loud.exit_code, 0);
  EXPECT_EQ(loud.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(loud.err.find('\x07'), std::string::npos);
  // ESC comes out as the left arrow U+2190 and 0x07 as the bullet U+2022, the glyphs of code page
  // 437 for these bytes. The rest of the title stands between them unchanged.
  EXPECT_NE(loud.err.find("Bad\xe2\x86\x90[2J\xe2\x80\xa2title"), std::string::npos) << loud.err;
  ProcessResult quiet = Xferstat(drive, {"-q", "C:\\BBS"});
  EXPECT_EQ(quiet.exit_code, 0);
  EXPECT_EQ(quiet.err, "");
}

// With not one listing read (the drive of the listings is gone, say) the
// run fails, and the -o file of the last good run stays as it was.
TEST(XferstatOutputFile, IsKeptWhenNoListingCouldBeRead) {
  std::string drive = MakeHost([](std::map<std::string, std::string>& f) {
    // erase gives back the iterator after the removed element; stepping on from the erased one
    // would be undefined. FBOARDS.DAT stays and still names four listings, the number that the
    // error line gives.
    for (auto it = f.begin(); it != f.end();) it = it->first.ends_with(".DIR") ? f.erase(it) : std::next(it);
  });
  std::string dir = MakeTempDir();
  ASSERT_TRUE(WriteHostFile(dir + "/top.json", "the last good ranking\n"));
  ProcessResult r = Xferstat(drive, {"-q", "--top", "5", "-f", "json", "-o", dir + "/top.json", "C:\\BBS"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("none of the 4 listings to be read could be read; " + dir + "/top.json is left as it was"),
            std::string::npos)
      << r.err;
  // The old text is unlike any report, so a file that was emptied or written again would show
  // here.
  EXPECT_EQ(ReadHostFile(dir + "/top.json"), "the last good ranking\n");
}

// Nor is the output ever the art it frames or the configuration file read:
// the run ends before it writes, and the file stays as it was.
TEST(XferstatOutputFile, IsNeverAFileTheRunReadsBesideTheHosts) {
  const std::string drive = MakeHost();
  const std::string dir = MakeTempDir();
  const std::string art = dir + "/head.ans", config = dir + "/xferby.toml";
  ASSERT_TRUE(WriteHostFile(art, "\x1b[1;37mTOP\r\n"));
  ASSERT_TRUE(WriteHostFile(config, "[xferstat]\nhost = 'C:\\BBS'\n"));
  // A hard link gives the art a second name. The second case writes to that name, so comparing
  // paths would not be enough to see that both are one file.
  ASSERT_EQ(::link(art.c_str(), (dir + "/also.ans").c_str()), 0);
  const struct {
    std::vector<std::string> args;
    std::string read;
  } cases[] = {
      {{"--header", art, "-o", art}, art},
      {{"--footer", art, "-o", dir + "/also.ans"}, art},
      {{"-o", config}, config},
  };
  for (const auto& c : cases) {
    ProcessOptions options;
    options.args = c.args;
    options.args.insert(options.args.begin(), "-q");
    // The cases name no DATADIR: the host comes from the configuration file, which makes that file
    // one that the run reads.
    options.env = {{"XFERBY_DRIVE_C", drive}, {"XFERBY_CONFIG", config}, {"LANG", "C.UTF-8"}};
    ProcessResult r = RunProcess(XferstatBinary(), options);
    EXPECT_EQ(r.exit_code, 2) << c.args[1];
    EXPECT_NE(r.err.find(", which this run reads; nothing was written"), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadHostFile(art), "\x1b[1;37mTOP\r\n");
  EXPECT_EQ(ReadHostFile(config), "[xferstat]\nhost = 'C:\\BBS'\n");
}

// A site replaces its directory whole and removes the old tree: a
// directory that holds a host file the run reads is refused before anything
// is written, and every host file stays where it was.
TEST(XferstatSite, IsNeverADirectoryThatHoldsAHostFile) {
  // Each directory is found out at a different point of the run. The root of the drive holds
  // STATUS.DAT, /BBS/DATA holds the area list, and /GAMES holds just a listing, whose place is
  // known once the area list has been read.
  const struct {
    const char* dir;  // under drive C:
    const char* says;
  } cases[] = {
      {"", "STATUS.DAT: cannot be opened (it is the output of this run)"},
      {"/BBS/DATA", "FBOARDS.DAT: cannot be opened (it is the output of this run)"},
      {"/GAMES", "holds the listing C:\\GAMES\\GAMES.DIR, which this run reads; the site is left as it was"},
  };
  for (const auto& c : cases) {
    // A new host for each case, so that files lost in one cannot hide or cause a failure in the
    // next.
    const std::string drive = MakeHost();
    ProcessResult r = Xferstat(drive, {"-q", "--site", drive + c.dir, "C:\\BBS"});
    EXPECT_EQ(r.exit_code, 2) << c.dir;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    for (const auto& [name, bytes] : SmallHostFiles()) {
      std::string path = drive;
      // Turns a DOS name into the path on disk: the "C:" is dropped and backslashes become
      // slashes, so C:\GAMES\GAMES.DIR is looked for at /GAMES/GAMES.DIR under the drive.
      for (char ch : name.substr(2)) path += ch == '\\' ? '/' : ch;
      EXPECT_EQ(ReadHostFile(path), bytes) << path;
    }
  }
  // Nor the configuration file the run read.
  const std::string drive = MakeHost();
  const std::string site = MakeTempDir();
  ASSERT_TRUE(WriteHostFile(site + "/xferby.toml", "[xferstat]\nhost = 'C:\\BBS'\n"));
  ProcessOptions options;
  // No DATADIR here either, so the run has to read the configuration file, which lies inside the
  // directory it is told to replace.
  options.args = {"-q", "--site", site};
  options.env = {{"XFERBY_DRIVE_C", drive}, {"XFERBY_CONFIG", site + "/xferby.toml"}, {"LANG", "C.UTF-8"}};
  ProcessResult r = RunProcess(XferstatBinary(), options);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("xferby.toml, which this run reads; the site is left as it was"), std::string::npos) << r.err;
  EXPECT_EQ(ReadHostFile(site + "/xferby.toml"), "[xferstat]\nhost = 'C:\\BBS'\n");
}

TEST(XferstatOutputFile, ReplacesTheFileWholeAndLeavesNothingBeside) {
  std::string drive = MakeHost();
  std::string dir = MakeTempDir();
  ASSERT_TRUE(WriteHostFile(dir + "/old.txt", "the previous report\n"));
  // The output name is a link to the old report. Writing through it would change old.txt, and
  // replacing it leaves old.txt alone.
  ASSERT_EQ(::symlink((dir + "/old.txt").c_str(), (dir + "/out.txt").c_str()), 0);
  ProcessResult r = Xferstat(drive, {"-q", "-f", "csv", "-u", "bob", "-o", dir + "/out.txt", "C:\\BBS"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  // The link is replaced by the new file, not followed.
  EXPECT_FALSE(std::filesystem::is_symlink(dir + "/out.txt"));
  EXPECT_EQ(ReadHostFile(dir + "/old.txt"), "the previous report\n");
  EXPECT_EQ(ReadHostFile(dir + "/out.txt").substr(0, 6), "group,");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists() ? 1 : 0;
  // old.txt and out.txt; a temporary file left behind would make it three.
  EXPECT_EQ(entries, 2);
}

TEST(XferstatOutputFile, AFailedRunLeavesThePreviousFileWhole) {
  std::string drive = MakeHost(NoAreaList);
  std::string dir = MakeTempDir();
  ASSERT_TRUE(WriteHostFile(dir + "/out.json", "{\"old\":true}\n"));
  // The run fails at the area list, before it has anything to report.
  ProcessResult r = Xferstat(drive, {"-q", "-f", "json", "-o", dir + "/out.json", "C:\\BBS"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("FBOARDS.DAT"), std::string::npos);
  EXPECT_EQ(ReadHostFile(dir + "/out.json"), "{\"old\":true}\n");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

// In a sticky directory another user's file cannot be renamed over: the
// line says so and that the file is as it was; the new one is removed.
TEST(XferstatOutputFile, AFileThatCannotBeReplacedIsLeftAsItWasAndSaysSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
  std::string drive = MakeHost();
  std::string dir = MakeTempDir();
  // The modes set next let the other user read the host and create files in the directory. The
  // sticky bit then lets a file be renamed over or removed only by its owner, the directory's
  // owner or root, so the new file can be written but not moved into place.
  ASSERT_TRUE(WriteHostFile(dir + "/out.json", "{\"old\":true}\n"));
  ::chmod(drive.c_str(), 0755);
  ::chmod((dir + "/out.json").c_str(), 0644);
  ::chmod(dir.c_str(), 01777);
  ProcessOptions options;
  options.args = {"-q", "-f", "json", "-o", dir + "/out.json", "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  options.unprivileged = true;
  ProcessResult r = RunProcess(XferstatBinary(), options);
  ::chmod(dir.c_str(), 0755);
  // 127 is the exit code for a program that could not be started. That says nothing about the
  // output file, so the test is skipped.
  if (r.exit_code == 127) GTEST_SKIP() << "user 65534 cannot reach " << XferstatBinary() << " on this machine";
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_EQ(r.err, "xferstat: " + dir + "/out.json: cannot be replaced (" + std::strerror(EPERM) +
                       "); it is left as it was\n");
  EXPECT_EQ(ReadHostFile(dir + "/out.json"), "{\"old\":true}\n");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1);
}

// Address-space limits from below what the command needs to be loaded to
// well above what it needs: once its own code runs, every run ends with the
// whole output or with exit 2 and one line saying why, the previous -o file
// whole and nothing left beside it.
TEST(XferstatOutputFile, RunningOutOfMemoryIsAFailureThatLeavesThePreviousFileWhole) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
  std::string drive = MakeHost();
  std::string dir = MakeTempDir();
  const std::vector<std::string> args = {"-q", "--dupes", "-f", "json", "-o", dir + "/out.json", "C:\\BBS"};
  // A run without a limit gives the output that a limited run must match when it succeeds.
  ProcessResult whole = Xferstat(drive, args);
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  const std::string expected = ReadHostFile(dir + "/out.json");
  // Turns true at the first exit 2. Until then other codes are let pass, because the shell or the
  // loader may fail before the command's own code runs; after it, a code other than 0 or 2 is an
  // error.
  bool program_ran = false;
  int exhausted = 0;
  bool finished = false;
  // From 2 MiB to 64 MiB in steps of 128 KiB, at most 497 runs; the first run that succeeds ends
  // the loop.
  for (long kib = 2048; kib <= 65536 && !finished; kib += 128) {
    // Written anew for each limit, so that a leftover of the run before cannot pass for the
    // previous file.
    ASSERT_TRUE(WriteHostFile(dir + "/out.json", "{\"old\":true}\n"));
    ProcessOptions options;
    // "sh" becomes $0 and the limit $1. After the shift, "$@" is the command with its arguments,
    // and exec puts it in the shell's place, so its exit code arrives unchanged.
    options.args = {"-c", "ulimit -v \"$1\" && shift && exec \"$@\"", "sh", std::to_string(kib), XferstatBinary()};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = {{"XFERBY_DRIVE_C", drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
    ProcessResult r = RunProcess("/bin/sh", options);
    SCOPED_TRACE("ulimit -v " + std::to_string(kib) + "\n" + r.err);
    ASSERT_FALSE(r.timed_out);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1) << "a temporary file was left";
    if (r.exit_code == 2) {
      // The whole of standard error is compared, so a second line or a message from the C++
      // runtime would fail.
      EXPECT_EQ(r.err, "xferstat: " + std::string(std::strerror(ENOMEM)) + "\n");
      EXPECT_EQ(ReadHostFile(dir + "/out.json"), "{\"old\":true}\n");
      program_ran = true;
      ++exhausted;
    } else if (r.exit_code == 0) {
      EXPECT_EQ(ReadHostFile(dir + "/out.json"), expected);
      finished = true;
    } else if (program_ran) {
      ADD_FAILURE() << "exit code " << r.exit_code;
    }
  }
  // Without these two checks the test could pass although no run failed for memory, or none
  // succeeded.
  EXPECT_GT(exhausted, 0) << "no limit ran the command out of memory";
  EXPECT_TRUE(finished) << "no limit was enough to finish";
}

// A FIFO (or a device: /dev/null, /dev/stdout) at the name is written to;
// renaming over it would leave a plain file in its place.
TEST(XferstatOutputFile, AFifoIsWrittenToNotReplaced) {
  std::string drive = MakeHost();
  std::string dir = MakeTempDir();
  std::string fifo = dir + "/out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // so the writer's open does not wait
  ASSERT_GE(reader, 0);
  // Nobody reads until the command has ended, so the report has to fit into the pipe's buffer or
  // the writer would wait for room.
  ProcessResult r = Xferstat(drive, {"-q", "-f", "csv", "-u", "bob", "-o", fifo, "C:\\BBS"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::string got;
  char buffer[4096];
  // With the writer gone, read gives 0 once the buffer is empty, which ends the loop; an error,
  // -1, ends it too.
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(got.substr(0, 6), "group,");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists() ? 1 : 0;
  // The FIFO alone: no temporary file was made beside it.
  EXPECT_EQ(entries, 1);
}

// Standard error on a pipe that nobody reads (a `2>&1 | head -1` that has
// seen its line): the first warning ends the run by SIGPIPE, and the new
// file beside FILE goes with it.
TEST(XferstatOutputFile, AClosedPipeOnStandardErrorLeavesNothingBeside) {
  std::string drive = MakeHost();
  std::string dir = MakeTempDir();
  ASSERT_TRUE(WriteHostFile(dir + "/out.json", "{\"old\":true}\n"));
  ProcessOptions options;
  // The shell takes the binary as $0 and the rest as "$@", and sends standard error to the closed
  // pipe as well. There is no -q, because a warning has to be written for the signal to come.
  options.args = {"-c", "exec \"$0\" \"$@\" 2>&1", XferstatBinary(), "-f", "json", "-o", dir + "/out.json",
                  "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  options.stdout_target = StdoutTarget::ClosedPipe;
  ProcessResult r = RunProcess("/bin/sh", options);
  // Because of the exec there is no shell left to outlive the signal: the command itself dies of
  // it, which is reported as 128 plus the signal's number.
  EXPECT_EQ(r.exit_code, 128 + SIGPIPE);
  EXPECT_EQ(ReadHostFile(dir + "/out.json"), "{\"old\":true}\n");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1) << "a temporary file was left";
}

// Started with standard error closed (2>&-), the run's -o file must not
// take descriptor 2: the warnings would be written into the report.
TEST(XferstatOutputFile, AClosedStandardErrorPutsNoWarningInTheFile) {
  std::string drive = MakeHost();
  std::string dir = MakeTempDir();
  ProcessOptions options;
  // Run without -q, so that there are warnings that could go astray.
  options.args = {"-f", "csv", "-u", "JANE", "-o", dir + "/out.csv", "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  // A new descriptor takes the lowest free number, so with 2 closed an opened file could become
  // standard error.
  options.closed_descriptors = {2};
  ProcessResult r = RunProcess(XferstatBinary(), options);
  EXPECT_EQ(r.exit_code, 0);
  const std::string written = ReadHostFile(dir + "/out.csv");
  EXPECT_EQ(written.substr(0, 6), "group,");
  EXPECT_EQ(written.find("warning"), std::string::npos) << written;
}

// A file-size limit below the report (ulimit -f) is a failed write that
// says so, not a death by SIGXFSZ that leaves the new file beside FILE.
TEST(XferstatOutputFile, AFileSizeLimitIsAFailureThatLeavesThePreviousFileWhole) {
  std::string drive = MakeHost();
  std::string dir = MakeTempDir();
  ASSERT_TRUE(WriteHostFile(dir + "/out.json", "{\"old\":true}\n"));
  ProcessOptions options;
  // 1 block of 512 bytes: less than the report of every entry.
  options.args = {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", XferstatBinary(), "-q", "-f", "jsonl", "-o",
                  dir + "/out.json", "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  ProcessResult r = RunProcess("/bin/sh", options);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  // When SIGXFSZ is ignored or handled, a write past the limit fails with EFBIG, and that is the
  // reason the line must give.
  EXPECT_EQ(r.err, "xferstat: " + dir + "/out.json: cannot be written (" + std::strerror(EFBIG) + ")\n");
  EXPECT_EQ(ReadHostFile(dir + "/out.json"), "{\"old\":true}\n");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 1) << "a temporary file was left";
}

TEST(XferstatOutputFile, AFullDiskIsAFailureThatSaysSo) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::string drive = MakeHost();
  // Standard output on /dev/full through a shell redirection.
  ProcessOptions options;
  // /dev/full takes the open but refuses writes with ENOSPC, so the failure shows up when the
  // output is written or flushed.
  options.args = {"-c", "exec \"$0\" \"$@\" >/dev/full", XferstatBinary(), "-q", "--top", "0", "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", drive}};
  ProcessResult r = RunProcess("/bin/sh", options);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("standard output: cannot be written (No space left on device)"), std::string::npos) << r.err;
}

TEST(XferstatColour, TextIsPlainUnlessAskedAndNoColorIsHonouredOnlyInAuto) {
  std::string drive = MakeHost();
  ProcessResult always = Xferstat(drive, {"-q", "--color", "always", "-u", "bob", "C:\\BBS"});
  EXPECT_NE(always.out.find("\x1b[1;33m"), std::string::npos);
  // With no --color given and standard output not a terminal, the text must hold no escape
  // sequence at all.
  ProcessResult piped = Xferstat(drive, {"-q", "-u", "bob", "C:\\BBS"});
  EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
  ProcessResult never = Xferstat(drive, {"-q", "--color", "never", "-u", "bob", "C:\\BBS"});
  // Turning colour off by hand must give the same bytes as the plain run, not just a text without
  // colours.
  EXPECT_EQ(never.out, piped.out);
}

}  // namespace
