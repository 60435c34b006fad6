// The uploader dialog on a small BBS, as a terminal shows it: the echoed
// choice, the cyan field, extended keys, breaks and signals at a prompt,
// a resize, and a waiting prompt that does not spin.

#include <signal.h>

#include <filesystem>

#include "tests/support/small_bbs.h"
#include "tests/terminal/terminal_checks.h"

namespace {

using small_bbs::Bbs;

TEST(TerminalDialog, HandleEchoedUpperCaseInCyanField) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(AtChoicePrompt(t)) << t.ScreenText();
  EXPECT_EQ(t.Row(4), "║" + Blanks(26) + "Filecensus for Q.B.X. v2.6e" + Blanks(25) + "║");
  for (int row = 1; row <= 6; ++row) EXPECT_TRUE(CellsColoured(t, row, 1, 80, kAnsiWhite, kAnsiBlue));
  EXPECT_TRUE(CellsColoured(t, 7, 1, 80, kAnsiWhite, kAnsiBlack));
  EXPECT_TRUE(CellsColoured(t, 25, 1, 80, kAnsiWhite, kAnsiBlack));
  EXPECT_TRUE(t.CursorVisible());

  t.Type("h");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); })) << t.ScreenText();
  EXPECT_TRUE(t.Row(8).starts_with(kChoicePrompt + "H ")) << t.Row(8);
  EXPECT_TRUE(t.Row(10).starts_with("Enter The User Handle To Search For (36 Characters Maximum)"));
  EXPECT_TRUE(CellsColoured(t, 11, 3, 38, kAnsiBlack, kAnsiCyan));
  EXPECT_TRUE(CellsColoured(t, 11, 39, 80, kAnsiWhite, kAnsiBlack));
  EXPECT_TRUE(t.CursorVisible());
  EXPECT_EQ(t.CursorPosition(), std::make_pair(11, 3));  // at the start of the field

  // F1 (ESC O P) types nothing, although its second code 59 is ";".
  t.Type("john");
  t.Press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  t.Type(" doe");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": JOHN DOE "); })) << t.Row(11);
  EXPECT_EQ(t.CursorPosition(), std::make_pair(11, 11));
  EXPECT_TRUE(CellsColoured(t, 11, 3, 38, kAnsiBlack, kAnsiCyan));

  t.Type("\r");
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  ExpectTerminalRestored(t);
  // A normal run ends on a cleared screen, then the line that names the
  // report, wrapped at the right margin: the rows read on from one another
  // (a blank that falls at a row's end is kept).
  std::string text;
  for (int row = 1; row <= 25; ++row) text += t.Row(row);
  text.erase(text.find_last_not_of(' ') + 1);
  EXPECT_EQ(text, "xferby: the report " + std::filesystem::canonical(bbs.run).string() +
                      "/XFERBY.TXT lists 3 files of JOHN DOE's, 13568 bytes")
      << t.ScreenText();
  EXPECT_TRUE(std::filesystem::exists(bbs.ReportFile()));
}

TEST(TerminalDialog, UpArrowAndAltHDoNotChooseH) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(AtChoicePrompt(t));
  // Up is 0, 72 and 72 is "H": were the second code let through, the handle
  // path would start and the "n" would land in its field. Alt-H (Esc, "h")
  // is one extended key too, not an Esc and an "h".
  t.Press(VTERM_KEY_UP);
  vterm_keyboard_unichar(t.Vt(), 'h', VTERM_MOD_ALT);
  t.Type("n");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(10).starts_with("Enter The User Number"); })) << t.ScreenText();
  EXPECT_TRUE(t.Row(8).starts_with(kChoicePrompt + "N ")) << t.Row(8);
  EXPECT_TRUE(t.Row(10).starts_with("Enter The User Number To Search For (Range: 1-5)"));
  EXPECT_TRUE(CellsColoured(t, 11, 3, 3, kAnsiBlack, kAnsiCyan));
}

struct EndCase {
  const char* name;
  int signo;  // 0: Ctrl-C typed
  int exit_code;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TerminalPromptEnds : public testing::TestWithParam<EndCase> {};

TEST_P(TerminalPromptEnds, EndsAtOnceAndRestores) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(AtChoicePrompt(t));
  t.Type("h");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); }));
  if (GetParam().signo == 0)
    t.PressCtrl('c');
  else
    t.Signal(GetParam().signo);
  ASSERT_TRUE(t.WaitExit(5000)) << "still waiting after the signal";
  EXPECT_EQ(t.ExitCode(), GetParam().exit_code);
  ExpectTerminalRestored(t);
  std::string text = t.ScreenText();
  EXPECT_NE(text.find(kChoicePrompt + "H"), std::string::npos) << text;
  if (GetParam().signo == 0) {
    EXPECT_NE(text.find(": ^C"), std::string::npos) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalPromptEnds,
                         testing::Values(EndCase{"CtrlC", 0, 255}, EndCase{"Term", SIGTERM, 128 + SIGTERM},
                                         EndCase{"Hangup", SIGHUP, 128 + SIGHUP}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(TerminalDialog, WaitingPromptDoesNotSpin) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(AtChoicePrompt(t));
  t.Pump(3000);  // the prompt waits; the child's processor time is measured
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  EXPECT_LT(t.CpuSeconds(), 0.5);
}

TEST(TerminalDialog, ResizeRedrawsTheScreen) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(AtChoicePrompt(t));
  // Growing shows the view in the top-left corner; shrinking back to
  // 80 x 25 loses nothing of it.
  t.Resize(30, 100);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).starts_with("╔" + Repeat("═", 78) + "╗"); }));
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) == "╔" + Repeat("═", 78) + "╗"; })) << t.Row(1);
  EXPECT_TRUE(t.Row(8).starts_with(kChoicePrompt)) << t.Row(8);
  EXPECT_TRUE(CellsColoured(t, 6, 1, 80, kAnsiWhite, kAnsiBlue));
  EXPECT_TRUE(CellsColoured(t, 25, 1, 80, kAnsiWhite, kAnsiBlack));
  t.Type("n");
  EXPECT_TRUE(t.WaitFor([&] { return t.Row(10).starts_with("Enter The User Number"); }));
}

}  // namespace
