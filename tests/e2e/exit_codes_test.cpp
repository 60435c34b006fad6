// The exit code of every end the program decides itself, with the screen's
// text and the line on standard error that go with it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/small_bbs.h"
#include "tools/fixture_writer.h"

namespace {

using small_bbs::Bbs;
using small_bbs::RunScreen;
using small_bbs::UsageScreen;

// Runs xferby as a child process and compares its exit code, standard output and standard error
// with exact expected text. The ExitCases table damages a freshly written BBS, feeds keys and
// arguments to the program and works out the expected text from the BBS's temporary root. A second
// table, LostTextCase, sends standard output to a target that cannot be written and checks which
// code wins and what standard error says. The last test does the same for the help and version
// texts, which need no BBS. The string constants hold the prompts and messages that several cases
// share.
const std::string kChoice = "Search For Uploader By User Handle Or Number (H/N)? ";
const std::string kHandleAsked = kChoice + "H\n\nEnter The User Handle To Search For (36 Characters Maximum)\n: JOHN DOE\n";
const std::string kUsageLine =
    "xferby: usage: xferby DIRECTORY (the directory of STATUS.DAT, e.g. 'C:\\BBS'); xferby --help tells more\n";

// The doubled backslashes put a literal \n in the message, because the user is shown a printf
// command to copy.
const std::string kInputEnded =
    "xferby: input ended at a prompt, before the dialog was answered; give every key it asks for, as in: "
    "printf 'H\\nJOHN DOE\\n' | xferby 'C:\\BBS'\n";

// The wording comes from the C library at run time, so the expected lines hold on a platform that
// phrases its errors differently.
std::string Reason(int err) { return std::strerror(err); }

std::string AsciiUpper(std::string text) {
  // Only a to z change, whatever the locale: 'a' is 97 and 'A' is 65, hence the 32. Other bytes of
  // a host path stay as they are.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// As one word to a POSIX shell, as the hints quote a path.
std::string ShellQuoted(const std::string& text) {
  // Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds \'
  // and opens it again: it's becomes 'it'\''s'.
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// One row of the table. The expected texts are functions, not strings, because many of them
// contain the temporary root, which exists only once the test has made its Bbs.
struct ExitCase {
  const char* name;
  std::function<void(Bbs&)> damage;
  std::string keys;
  // Two forms are filled in by the test body when they are the sole argument: "" becomes the host
  // directory c/bbs under the root, and a leading @ stands for the root itself.
  std::vector<std::string> args;
  int exit_code;
  std::function<std::string(const Bbs&)> screen;  // the whole of standard output
  std::function<std::string(const Bbs&)> err;     // the whole of standard error
  bool map_drive = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExitCase; without it a failure would dump the struct's raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

std::string Nothing(const Bbs&) { return ""; }

const std::vector<ExitCase>& ExitCases() {
  static const std::vector<ExitCase> cases = {
      {"FinishedReport", [](Bbs&) {}, "H\nJOHN DOE\n", {"C:\\BBS"}, 0, Nothing, Nothing},
      {"StatusMissing", [](Bbs& b) { std::filesystem::remove(b.StatusFile()); }, "", {"C:\\BBS"}, 1,
       [](const Bbs&) { return std::string("Unable to access STATUS.DAT!\n"); },
       [](const Bbs& b) {
         // With the file gone there is no name on disk to show, so the host path ends in the DOS
         // spelling STATUS.DAT; StatusShort, where the file exists, expects status.dat.
         return "xferby: cannot open C:\\BBS\\STATUS.DAT (host path " + b.root + "/c/bbs/STATUS.DAT): " +
                Reason(ENOENT) + "\n";
       }},
      {"StatusShort",
       [](Bbs& b) { std::filesystem::resize_file(b.StatusFile(), 100); }, "", {"C:\\BBS"}, 1,
       [](const Bbs&) { return std::string("Unable to read STATUS.DAT!\n"); },
       [](const Bbs& b) {
         return "xferby: cannot read C:\\BBS\\STATUS.DAT (host path " + b.root +
                "/c/bbs/status.dat): the file ends inside a record\n";
       }},
      {"UserListMissingOnTheNumberPath", [](Bbs& b) { std::filesystem::remove(b.UserList()); },
       "N\n", {"C:\\BBS"}, 1,
       [](const Bbs&) { return RunScreen(kChoice + "N\nUnable to access USER.LST!\n"); },
       [](const Bbs& b) {
         // The number path opens the user list straight after the N, before it asks for a number,
         // so one key is enough input.
         return "xferby: cannot open C:\\BBS\\DATA\\USER.LST (host path " + b.root + "/c/bbs/data/USER.LST): " +
                Reason(ENOENT) + "\n";
       }},
      {"AreaListMissing", [](Bbs& b) { std::filesystem::remove(b.AreaList()); },
       "H\nJOHN DOE\n", {"C:\\BBS"}, 1,
       [](const Bbs&) { return RunScreen(kHandleAsked + "  Unable to access FBOARDS.DAT!\n"); },
       [](const Bbs& b) {
         return "xferby: cannot open C:\\BBS\\DATA\\FBOARDS.DAT (host path " + b.root +
                "/c/bbs/data/FBOARDS.DAT): " + Reason(ENOENT) + "\n";
       }},
      {"ListingShort",
       [](Bbs& b) {
         // Seven bytes after the whole records leave a partial one at the end, which is a read
         // error and not a normal end of file.
         std::string path = b.UploadsListing();
         WriteHostFile(path, ReadHostFile(path) + "partial");
       },
       "H\nJOHN DOE\n", {"C:\\BBS"}, 1,
       [](const Bbs&) {
         // The progress line is still open when the read fails, so the message follows "Uploads"
         // with no line break.
         return RunScreen(kHandleAsked + "\nSearching: Group #0 Area #0 UploadsUnable to read UPLOADS.DIR!\n");
       },
       [](const Bbs& b) {
         return "xferby: cannot read C:\\FILES\\UPLOADS.DIR (host path " + b.root +
                "/c/files/uploads.dir): the file ends inside a record\n";
       }},
      {"ReportCannotBeCreated", [](Bbs& b) { std::filesystem::create_directories(b.ReportFile()); },
       "H\nJOHN DOE\n", {"C:\\BBS"}, 1,
       [](const Bbs&) { return RunScreen(kHandleAsked + "  Unable to create XFERBY.TXT!\n"); },
       [](const Bbs&) { return "xferby: cannot create XFERBY.TXT: " + Reason(EISDIR) + "\n"; }},
      {"UsageWithoutArgument", [](Bbs&) {}, "", {}, 2, [](const Bbs&) { return UsageScreen(); },
       [](const Bbs&) { return kUsageLine; }},
      {"UsageWithTwoArguments", [](Bbs&) {}, "", {"C:\\BBS", "extra"}, 2, [](const Bbs&) { return UsageScreen(); },
       [](const Bbs&) { return kUsageLine; }},
      // Input that ends at a prompt: the screen as after Ctrl-C, and a line
      // that says why (what a cron mail shows).
      {"InputEndsAtTheFirstPrompt", [](Bbs&) {}, "", {"C:\\BBS"}, 255,
       [](const Bbs&) { return RunScreen(kChoice + "^C\n"); }, [](const Bbs&) { return kInputEnded; }},
      {"InputEndsAtTheHandlePrompt", [](Bbs&) {}, "H\n", {"C:\\BBS"}, 255,
       [](const Bbs&) {
         return RunScreen(kChoice + "H\n\nEnter The User Handle To Search For (36 Characters Maximum)\n: ^C\n");
       },
       [](const Bbs&) { return kInputEnded; }},
      // STATUS.DAT itself, or an option xferby does not have: the failed
      // open as before, then what to give instead.
      {"StatusFileAsTheArgument", [](Bbs&) {}, "H\nJOHN DOE\n", {"@/c/bbs/status.dat"}, 1,
       [](const Bbs&) { return std::string("Unable to access STATUS.DAT!\n"); },
       [](const Bbs& b) {
         // The argument is taken as a directory and STATUS.DAT is added to it. The DOS name is
         // upper-cased while the host path keeps its real spelling, and the open fails with
         // ENOTDIR because status.dat is a plain file. The hint then names its parent directory.
         return "xferby: cannot open " + AsciiUpper(b.StatusFile()) + "\\STATUS.DAT (host path " +
                b.root + "/c/bbs/status.dat/STATUS.DAT): " + Reason(ENOTDIR) +
                "\nxferby: give the directory that holds STATUS.DAT, not the file: xferby " +
                ShellQuoted(b.root + "/c/bbs") + "\n";
       }},
      {"UnknownOption", [](Bbs&) {}, "H\nJOHN DOE\n", {"--hepl"}, 1,
       [](const Bbs&) { return std::string("Unable to access STATUS.DAT!\n"); },
       [](const Bbs&) {
         // The unknown option is treated as a relative directory, hence the upper-cased name and
         // ENOENT; the hint quotes it as it was typed.
         return "xferby: cannot open --HEPL\\STATUS.DAT (host path --HEPL/STATUS.DAT): " + Reason(ENOENT) +
                "\nxferby: '--hepl' is not an option; xferby has --help and --version, and its one argument is the "
                "directory of STATUS.DAT, such as 'C:\\BBS' ('./--hepl' for a directory of that name)\n";
       }},
      // STATUS.DAT found through a host path; its own paths are on drive C:.
      {"DriveWithoutItsVariable", [](Bbs&) {}, "H\nJOHN DOE\n", {""}, 1,
       [](const Bbs&) { return RunScreen(kHandleAsked + "  Unable to access FBOARDS.DAT!\n"); },
       [](const Bbs&) {
         // No host path and no errno text here: without a directory for C: there is no path to
         // try.
         return std::string(
             "xferby: cannot open C:\\BBS\\DATA\\FBOARDS.DAT: drive C: has no host directory; "
             "set XFERBY_DRIVE_C to the directory that stands for C:, or name it under [drives] in xferby.toml\n");
       },
       false},
  };
  return cases;
}

class ExitCodes : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodes, EachEndHasItsCodeScreenAndStandardErrorLine) {
  const ExitCase& c = GetParam();
  Bbs bbs;
  // Write comes before damage, since the cases remove, shorten or extend files that must already
  // exist.
  bbs.Write();
  c.damage(bbs);
  std::vector<std::string> args = c.args;
  // The size check comes first because UsageWithoutArgument has no args[0] to look at.
  if (args.size() == 1 && args[0].empty()) args[0] = bbs.root + "/c/bbs";
  // "@/c/bbs/status.dat" loses its @ and becomes the root followed by /c/bbs/status.dat.
  if (args.size() == 1 && args[0].starts_with("@")) args[0] = bbs.root + args[0].substr(1);
  ProcessResult r = bbs.Run(c.keys, args, c.map_drive);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_EQ(r.out, c.screen(bbs));
  EXPECT_EQ(r.err, c.err(bbs));
}

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ExitCodes, testing::ValuesIn(ExitCases()),
                         [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The screen's text that cannot be written: standard output on a full
// disk, closed, or a pipe nobody reads.
struct LostTextCase {
  const char* name;
  StdoutTarget target;
  std::vector<std::string> args;
  std::string keys;
  int exit_code;
  int err;  // the errno standard error gives for standard output; 0 = no such line
  bool area_list = false;  // FBOARDS.DAT is there (otherwise the run fails on it)
};

void PrintTo(const LostTextCase& c, std::ostream* os) { *os << c.name; }

class LostFinalText : public testing::TestWithParam<LostTextCase> {};

TEST_P(LostFinalText, EndsWithTheDosErrorOfTheWrite) {
  const LostTextCase& c = GetParam();
  Bbs bbs;
  bbs.Write();
  // Without the area list the run ends in a message, which gives it text to lose. The usage and
  // break cases end before the list is opened, so its absence does not affect them.
  if (!c.area_list) std::filesystem::remove(bbs.AreaList());
  ProcessOptions options;
  options.args = c.args;
  options.env = {{"XFERBY_NO_DELAY", "1"}, {"XFERBY_DRIVE_C", bbs.root + "/c"}};
  options.cwd = bbs.run;
  options.input = c.keys;
  options.timeout_ms = 20000;
  options.stdout_target = c.target;
  ProcessResult r = RunProcess(XferbyBinary(), options);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, c.exit_code);
  std::string lost = "xferby: standard output: " + Reason(c.err) + "; the screen's text is lost\n";
  // With 0 standard error must be wholly empty. Otherwise only its end is compared, because the
  // line for the failure, the usage or the ended input comes first.
  if (c.err == 0)
    EXPECT_EQ(r.err, "");
  else
    EXPECT_TRUE(r.err.ends_with(lost)) << r.err;
}

// The write error replaces the code of a failure or usage exit: ENOSPC gives 101 and EBADF 6. The
// break keeps 255, and a finished run stays 0 because it writes nothing to standard output.
INSTANTIATE_TEST_SUITE_P(
    Table, LostFinalText,
    testing::Values(
        // A reported failure: its line, then the lost text's.
        LostTextCase{"FailureOnAFullDisk", StdoutTarget::DevFull, {"C:\\BBS"}, "H\nJOHN DOE\n", 101, ENOSPC},
        LostTextCase{"FailureOnAClosedOutput", StdoutTarget::Closed, {"C:\\BBS"}, "H\nJOHN DOE\n", 6, EBADF},
        // EPIPE has no DOS number of its own: general failure.
        LostTextCase{"FailureOnAClosedPipe", StdoutTarget::ClosedPipe, {"C:\\BBS"}, "H\nJOHN DOE\n", 1, EPIPE},
        LostTextCase{"UsageOnAFullDisk", StdoutTarget::DevFull, {}, "", 101, ENOSPC},
        // A break keeps its code; standard error still says the text is lost.
        LostTextCase{"BreakOnAFullDisk", StdoutTarget::DevFull, {"C:\\BBS"}, "", 255, ENOSPC},
        // A finished run has no text to lose.
        LostTextCase{"FinishedRunOnAFullDisk", StdoutTarget::DevFull, {"C:\\BBS"}, "H\nJOHN DOE\n", 0, 0, true},
        LostTextCase{"FinishedRunOnAClosedOutput", StdoutTarget::Closed, {"C:\\BBS"}, "H\nJOHN DOE\n", 0, 0, true}),
    [](const testing::TestParamInfo<LostTextCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Each option is tried against both targets, four runs in all, with no drive, input or working
// directory set.
TEST(InformationOptions, ALostHelpOrVersionTextEndsWithItsDosError) {
  for (const char* option : {"--help", "--version"}) {
    for (auto [target, code, err] : {std::tuple{StdoutTarget::DevFull, 101, ENOSPC},
                                     std::tuple{StdoutTarget::Closed, 6, EBADF}}) {
      ProcessOptions options;
      options.args = {option};
      options.stdout_target = target;
      ProcessResult r = RunProcess(XferbyBinary(), options);
      EXPECT_EQ(r.exit_code, code) << option;
      // Unlike the lost screen text above, this line stops after the reason, and it must be the
      // whole of standard error.
      EXPECT_EQ(r.err, "xferby: standard output: " + Reason(err) + "\n") << option;
    }
  }
}

}  // namespace
