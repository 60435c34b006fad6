// xferstat on a terminal. Its text, its progress line and its warnings all
// show host text. Byte 0xBE is the glyph U+255B, whose UTF-8 (E2 95 9B)
// ends in 0x9B, CSI to an 8-bit terminal: followed by "2J" it would clear
// the screen. Under a locale that is not UTF-8 no byte 0x80-0x9F is
// written; under UTF-8 the glyph is written as it is.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/terminal/terminal_checks.h"
#include "tools/fixture_writer.h"

namespace {

struct XferstatLocaleCase {
  const char* name;
  const char* lang;
  const char* glyph;    // how byte 0xBE shows on the screen
  const char* escaped;  // how it shows in a warning line
};

void PrintTo(const XferstatLocaleCase& c, std::ostream* os) { *os << c.name; }

// Area 0 "Up\xBE2J" holds one file of JOHN DOE's with the byte in its name
// and description; area 1 (of group 0) "Gone\xBE2J" names a listing that is not there.
std::string WriteHost() {
  std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
  AreaFixture up{"Up\xbe" "2J", "UPLOADS", "C:\\BBS\\DATA\\"};
  AreaFixture gone{"Gone\xbe" "2J", "GONE", "C:\\BBS\\GONE\\"};
  WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({up, gone}));
  EntryFixture entry{"A\xbe" "2J.ZIP", "Text \xbe" "2J", 2, "JOHN DOE"};
  WriteHostFile(root + "/c/BBS/DATA/UPLOADS.DIR", ListingBytes({entry}));
  return root;
}

class XferstatLocale : public testing::TestWithParam<XferstatLocaleCase> {};

TEST_P(XferstatLocale, HostBytesNeverReachAnEightBitTerminalAsAC1Control) {
  std::string root = WriteHost();
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferstatBinary(), {"-u", "JOHN DOE", "C:\\BBS"},
                      {{"LANG", GetParam().lang}, {"XFERBY_DRIVE_C", root + "/c"}}, root));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  const std::string glyph = GetParam().glyph;
  const std::string screen = t.ScreenText();
  for (const std::string& shown : {"Group #0 Area #0 Up" + glyph + "2J", "A" + glyph + "2J.ZIP", "Text " + glyph + "2J",
                                   "Group #0 Area #1 Gone" + glyph + "2J"})
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << " not in\n" << screen;
  std::string warning = std::string("xferstat: warning: Group #0 Area #1 Gone") + GetParam().escaped + "2J: ";
  EXPECT_NE(screen.find(warning), std::string::npos) << screen;
  // The progress line names the first area before anything else is written.
  EXPECT_NE(t.RawOutput().find("Reading Up" + glyph + "2J"), std::string::npos) << t.RawOutput();
  if (std::string(GetParam().lang) == "C") {
    EXPECT_EQ(FirstC1Byte(t.RawOutput()), "");
  }
}

// To a pipe the text stays UTF-8 whatever the locale.
TEST(XferstatLocale, TextToAPipeIsUtf8UnderAnEightBitLocale) {
  std::string root = WriteHost();
  ProcessOptions options;
  options.args = {"-q", "-u", "JOHN DOE", "C:\\BBS"};
  options.env = {{"LANG", "C"}, {"LC_ALL", ""}, {"XFERBY_DRIVE_C", root + "/c"}};
  ProcessResult run = RunProcess(XferstatBinary(), options);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.out.find("Group #0 Area #0 Up\xe2\x95\x9b" "2J"), std::string::npos) << run.out;
}

// The progress line and the report share the terminal: the line is removed
// before the report's first bytes and not drawn again, so no report line is
// erased by a redraw or written after the progress text.
TEST(XferstatProgress, IsGoneBeforeTheReportReachesTheTerminal) {
  std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
  AreaFixture many{"Many", "MANY", "C:\\BBS\\DATA\\"};
  AreaFixture few{"Few", "FEW", "C:\\BBS\\DATA\\"};
  WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({many, few}));
  // Far more report than one write of the output buffer (64 KiB).
  std::vector<EntryFixture> entries(2000, EntryFixture{"F.ZIP", std::string(60, 'd'), 1, "JOHN DOE"});
  WriteHostFile(root + "/c/BBS/DATA/MANY.DIR", ListingBytes(entries));
  WriteHostFile(root + "/c/BBS/DATA/FEW.DIR", ListingBytes({entries[0]}));
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferstatBinary(), {"-u", "JOHN DOE", "C:\\BBS"}, {{"XFERBY_DRIVE_C", root + "/c"}}, root));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  const std::string& raw = t.RawOutput();
  size_t report = raw.find("Files uploaded by JOHN DOE");
  ASSERT_NE(report, std::string::npos);
  size_t progress = raw.rfind("Reading ", report);
  ASSERT_NE(progress, std::string::npos) << "no progress line was drawn";
  EXPECT_NE(raw.substr(progress, report - progress).find("\r\x1b[K"), std::string::npos)
      << "the report follows the progress text on its line";
  EXPECT_EQ(raw.find("Reading ", report), std::string::npos) << "the progress line was drawn into the report";
}

// -f ansi on a terminal: a window title typed into a description reaches
// the screen as glyphs (ESC as U+2190), never as a sequence; the colours do.
TEST(XferstatAnsi, HostSequencesReachTheTerminalAsGlyphs) {
  std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
  WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({{"Up", "UPLOADS", "C:\\BBS\\DATA\\"}}));
  WriteHostFile(root + "/c/BBS/DATA/UPLOADS.DIR",
                ListingBytes({{"A.ZIP", "\x1b]0;owned\x07 \x1b[2J", 2, "JOHN DOE"}}));
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferstatBinary(), {"-q", "-f", "ansi", "-u", "JOHN DOE", "C:\\BBS"},
                      {{"XFERBY_DRIVE_C", root + "/c"}}, root));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(t.RawOutput().find("\x1b]0;owned"), std::string::npos) << t.RawOutput();
  EXPECT_EQ(t.RawOutput().find("\x1b[2J"), std::string::npos) << t.RawOutput();
  EXPECT_NE(t.RawOutput().find("\x1b[1;36m"), std::string::npos) << "the report's colours are gone";
  EXPECT_NE(t.ScreenText().find("\xe2\x86\x90]0;owned\xe2\x80\xa2 \xe2\x86\x90[2J"), std::string::npos) << t.ScreenText();
}

// Standard output on a pipe (a pager, `| less`) may be drawn on the same
// terminal as standard error: no progress line is drawn there at all.
TEST(XferstatProgress, IsNotDrawnWhenStandardOutputIsAPipe) {
  std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
  WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({{"Many", "MANY", "C:\\BBS\\DATA\\"}}));
  std::vector<EntryFixture> entries(500, EntryFixture{"F.ZIP", "d", 1, "JOHN DOE"});
  WriteHostFile(root + "/c/BBS/DATA/MANY.DIR", ListingBytes(entries));
  TerminalSession t;
  ASSERT_TRUE(t.Start("/bin/sh", {"-c", "\"$0\" \"$@\" | cat", XferstatBinary(), "--top", "1", "C:\\BBS"},
                      {{"XFERBY_DRIVE_C", root + "/c"}}, root));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_NE(t.RawOutput().find("JOHN DOE"), std::string::npos) << t.RawOutput();
  EXPECT_EQ(t.RawOutput().find("Reading "), std::string::npos) << "a progress line was drawn beside a pipe";
}

// A signal that ends the run while the progress line stands erases it
// first, so the shell's next prompt does not follow a stale line. The
// output is a FIFO named by -o that is never read: the run cannot finish
// before the signal comes.
class XferstatProgressEnd : public testing::TestWithParam<int> {};

TEST_P(XferstatProgressEnd, IsErasedByASignalThatEndsTheRun) {
  std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
  WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({{"Many", "MANY", "C:\\BBS\\DATA\\"}}));
  // Far more output than a pipe holds.
  std::vector<EntryFixture> entries(4000, EntryFixture{"F.ZIP", std::string(60, 'd'), 1, "JOHN DOE"});
  WriteHostFile(root + "/c/BBS/DATA/MANY.DIR", ListingBytes(entries));
  const std::string fifo = root + "/out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // held open, never read
  ASSERT_GE(reader, 0);
  TerminalSession t;
  ASSERT_TRUE(t.Start("/bin/sh", {"-c", "exec \"$0\" \"$@\" -o \"$OUT\"", XferstatBinary(), "-f", "jsonl", "C:\\BBS"},
                      {{"XFERBY_DRIVE_C", root + "/c"}, {"OUT", fifo}}, root));
  ASSERT_TRUE(t.WaitForText("Reading Many"));
  t.Signal(GetParam());
  ASSERT_TRUE(t.WaitExit());
  ::close(reader);
  EXPECT_EQ(t.ExitCode(), 128 + GetParam());
  const std::string& raw = t.RawOutput();
  size_t progress = raw.rfind("Reading ");
  ASSERT_NE(progress, std::string::npos);
  EXPECT_NE(raw.find("\r\x1b[K", progress), std::string::npos) << "the progress line was left standing";
  EXPECT_EQ(t.ScreenText().find("Reading "), std::string::npos) << t.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Signals, XferstatProgressEnd, testing::Values(SIGINT, SIGTERM, SIGPIPE),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGINT ? "Interrupt" : info.param == SIGTERM ? "Terminate" : "BrokenPipe");
                         });

INSTANTIATE_TEST_SUITE_P(
    Table, XferstatLocale,
    testing::Values(XferstatLocaleCase{"Ascii", "C", "+", "\\xe2\\x95\\x9b"},
                    XferstatLocaleCase{"Utf8", "C.UTF-8", "\xe2\x95\x9b", "\xe2\x95\x9b"}),
    [](const testing::TestParamInfo<XferstatLocaleCase>& info) { return std::string(info.param.name); });

}  // namespace
