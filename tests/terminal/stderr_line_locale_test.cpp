// The line on standard error names host paths, which may hold any byte. A
// well-formed UTF-8 character such as U+00DB (C3 9B) ends in a byte an
// 8-bit terminal takes as CSI, so on a terminal whose locale is not UTF-8
// every byte from 0x80 on is written as \xHH; under UTF-8 the character
// stays as it is.

#include <string>

#include "tests/support/process_runner.h"
#include "tests/terminal/terminal_checks.h"
#include "tools/fixture_writer.h"

namespace {

struct StderrLocaleCase {
  const char* name;
  const char* lang;
  const char* shown;  // how the data directory's name shows in the line
};

void PrintTo(const StderrLocaleCase& c, std::ostream* os) { *os << c.name; }

class StderrLineLocale : public testing::TestWithParam<StderrLocaleCase> {};

// STATUS.DAT names a data directory that does not exist, "\xc3\x9b2J"
// (U+00DB, then "2J": CSI 2 J, clear the screen, to an 8-bit terminal), so
// FBOARDS.DAT cannot be opened and the line names that directory.
TEST_P(StderrLineLocale, HostBytesNeverReachTheTerminalAsAC1Control) {
  std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\\xc3\x9b" "2J\\", 0};
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferbyBinary(), {"C:\\BBS"},
                      {{"LANG", GetParam().lang}, {"XFERBY_DRIVE_C", root + "/c"}, {"XFERBY_NO_DELAY", "1"}},
                      root));
  ASSERT_TRUE(AtChoicePrompt(t));
  t.Type("h");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); }));
  t.Type("john doe\r");
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 1);
  ExpectTerminalRestored(t);
  std::string line = std::string("xferby: cannot open C:\\BBS\\") + GetParam().shown + "\\FBOARDS.DAT (host path ";
  EXPECT_NE(t.RawOutput().find(line), std::string::npos) << t.RawOutput();
  if (std::string(GetParam().lang) == "C") {
    EXPECT_EQ(FirstC1Byte(t.RawOutput()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StderrLineLocale,
    testing::Values(StderrLocaleCase{"Ascii", "C", "\\xc3\\x9b2J"},
                    StderrLocaleCase{"Utf8", "C.UTF-8", "\xc3\x9b" "2J"}),
    [](const testing::TestParamInfo<StderrLocaleCase>& info) { return std::string(info.param.name); });

}  // namespace
