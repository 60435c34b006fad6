// Under a locale without UTF-8 the terminal gets the locale's encoding,
// stand-ins for what it lacks, and never a byte 0x80-0x9F, which an 8-bit
// terminal takes as a C1 control (a host byte 0xBE, ╛, is E2 95 9B in
// UTF-8: the last byte an 8-bit CSI).

#include <filesystem>

#include "tests/support/private_locale.h"
#include "tests/support/small_bbs.h"
#include "tests/terminal/terminal_checks.h"

namespace {

using small_bbs::Bbs;

struct LocaleCase {
  const char* name;
  bool latin1;  // the private Latin-1 locale; otherwise LANG=C
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class TerminalEightBitLocale : public testing::TestWithParam<LocaleCase> {};

// A listing cut inside a record ends the run with its message standing:
// the final text holds the frame, the area title and the message.
TEST_P(TerminalEightBitLocale, NoC1ByteReachesTheTerminal) {
  Bbs bbs;
  bbs.uploads_title = "Uploads \xbe";
  bbs.Write();
  std::filesystem::resize_file(bbs.UploadsListing(), std::filesystem::file_size(bbs.UploadsListing()) - 1);
  std::vector<std::pair<std::string, std::string>> env = {{"LANG", "C"}};
  if (GetParam().latin1) {
    std::string locale = PrivateLatin1Locale();
    ASSERT_FALSE(locale.empty()) << "localedef could not build a Latin-1 locale";
    env = {{"LANG", locale}, {"LOCPATH", PrivateLocaleDir()}};
  }
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t, env));
  ASSERT_TRUE(AtChoicePrompt(t));
  t.Type("h");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); }));
  t.Type("john doe\r");
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 1);
  ExpectTerminalRestored(t);
  EXPECT_EQ(FirstC1Byte(t.RawOutput()), "");
  std::string text = t.ScreenText();
  EXPECT_TRUE(text.starts_with("+" + Repeat("=", 78) + "+\n")) << text;
  EXPECT_NE(text.find("Searching: Group #0 Area #0 Uploads +"), std::string::npos) << text;
  EXPECT_NE(text.find("Unable to read"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalEightBitLocale,
                         testing::Values(LocaleCase{"Ascii", false}, LocaleCase{"Latin1", true}),
                         [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// LC_TIME naming a locale this machine lacks fails the program's setting
// of the whole locale; the frame is still drawn in UTF-8, as the final
// text is.
TEST(TerminalLocale, AnotherCategoryMissingKeepsTheGlyphs) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t, {{"LANG", "C.UTF-8"}, {"LC_TIME", "xx_XX.UTF-8"}}));
  const std::string top = "╔" + Repeat("═", 78) + "╗";
  ASSERT_TRUE(AtChoicePrompt(t));
  EXPECT_TRUE(t.WaitFor([&] { return t.Row(1) == top; })) << t.ScreenText();
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  ExpectTerminalRestored(t);
  EXPECT_TRUE(t.ScreenText().starts_with(top + "\n")) << t.ScreenText();
}

}  // namespace
