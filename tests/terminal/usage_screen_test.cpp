// The usage screen and the start-up failure, as a terminal shows them.

#include <signal.h>

#include <cstring>

#include "tests/support/process_runner.h"
#include "tests/terminal/terminal_checks.h"

namespace {

// Runs the xferby binary in a terminal session and checks what a user sees: the framed panel above
// the usage text, its redrawing after a resize, its line-drawing fallback under LANG=C, and the
// text left behind at exit. Each test starts the program, then waits for screen text or for exit
// before it checks anything, since output arrives asynchronously. Tests that stop at the usage
// screen end it with SIGTERM; the others set XFERBY_NO_DELAY and let the program exit by itself.
TEST(TerminalUsage, PanelFramedWhiteOnBlueAboveUsageText) {
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferbyBinary(), {}));
  // Both the panel's bottom edge and the usage text must be present, so a half-drawn screen does
  // not reach the checks below.
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Row(6).starts_with("╚") && t.ScreenText().find("Please read the documentation") != std::string::npos;
  })) << t.ScreenText();
  EXPECT_TRUE(t.AltScreen());
  EXPECT_EQ(t.Row(1), "╔" + Repeat("═", 78) + "╗");
  EXPECT_EQ(t.Row(3), "╟" + Repeat("─", 78) + "╢");
  // 18 blanks, 42 characters of title and 18 blanks fill the 78 columns between the borders.
  EXPECT_EQ(t.Row(4), "║" + Blanks(18) + "Program Status for XFERBY for Q.B.X. v2.6e" + Blanks(18) + "║");
  EXPECT_EQ(t.Row(6), "╚" + Repeat("═", 78) + "╝");
  for (int row = 1; row <= 6; ++row) EXPECT_TRUE(CellsColoured(t, row, 1, 80, kAnsiWhite, kAnsiBlue));
  EXPECT_TRUE(CellsColoured(t, 7, 1, 80, kAnsiWhite, kAnsiBlack));
  EXPECT_TRUE(CellsColoured(t, 25, 1, 80, kAnsiWhite, kAnsiBlack));
  EXPECT_EQ(t.Row(8).substr(0, 50), "The first parameter passed to this program must be");
  EXPECT_TRUE(CellsColoured(t, 8, 1, 80, kAnsiWhite, kAnsiBlack));

  // The usage screen waits ten seconds; a termination ends it as cleanly.
  t.Signal(SIGTERM);
  ASSERT_TRUE(t.WaitExit());
  // The shell's convention for death by signal: SIGTERM is 15, so the code is 143.
  EXPECT_EQ(t.ExitCode(), 128 + SIGTERM);
  ExpectTerminalRestored(t);
  EXPECT_NE(t.ScreenText().find("Please read the documentation"), std::string::npos) << t.ScreenText();
}

TEST(TerminalUsage, ResizeDuringThePauseRedrawn) {
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferbyBinary(), {}));
  ASSERT_TRUE(t.WaitForText("Please read the documentation")) << t.ScreenText();
  // Resize takes rows before columns, while the notice gives columns first.
  t.Resize(20, 60);  // too small: a notice in place of the view
  ASSERT_TRUE(t.WaitForText("This one is 60 x 20.")) << t.ScreenText();
  t.Resize(25, 80);
  // The old frame was replaced by the notice, so finding it again proves a redraw at the new size.
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) == "╔" + Repeat("═", 78) + "╗"; })) << t.Row(1);
  EXPECT_TRUE(CellsColoured(t, 25, 1, 80, kAnsiWhite, kAnsiBlack));
  t.Signal(SIGTERM);
  ASSERT_TRUE(t.WaitExit());
}

TEST(TerminalUsage, WithoutUtf8FrameDrawnWithLineDrawingCharacters) {
  TerminalSession t;
  ASSERT_TRUE(t.Start(XferbyBinary(), {}, {{"LANG", "C"}}));
  ASSERT_TRUE(t.WaitFor([&] { return t.ScreenText().find("Please read the documentation") != std::string::npos; }))
      << t.ScreenText();
  // The terminal's line-drawing set has single lines only.
  EXPECT_EQ(t.Row(1), "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(t.Row(3), "├" + Repeat("─", 78) + "┤");
  EXPECT_TRUE(t.Row(4).starts_with("│" + Blanks(18) + "Program Status for XFERBY")) << t.Row(4);
  EXPECT_TRUE(CellsColoured(t, 4, 1, 80, kAnsiWhite, kAnsiBlue));
  t.Signal(SIGTERM);
  ASSERT_TRUE(t.WaitExit());
  ExpectTerminalRestored(t);
}

TEST(TerminalUsage, EndsWithExitTwoAndLeavesTheTextStanding) {
  TerminalSession t;
  // Keeps the usage line off the screen, so the screen text can be required to begin with the
  // frame.
  t.CaptureStderr();
  ASSERT_TRUE(t.Start(XferbyBinary(), {"one", "two"}, {{"XFERBY_NO_DELAY", "1"}}));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 2);
  EXPECT_TRUE(t.StderrText().starts_with("xferby: usage: xferby DIRECTORY")) << t.StderrText();
  ExpectTerminalRestored(t);
  std::string text = t.ScreenText();
  EXPECT_TRUE(text.starts_with("╔" + Repeat("═", 78) + "╗\n")) << text;
  EXPECT_NE(text.find("STATUS.DAT file."), std::string::npos) << text;
}

TEST(TerminalStartUp, MissingStatusFileMessageShownAfterRestore) {
  TerminalSession t;
  std::string dir = MakeTempDir();
  // The directory exists but "absent" inside it does not, which makes ENOENT the expected reason.
  ASSERT_TRUE(t.Start(XferbyBinary(), {dir + "/absent"}, {{"XFERBY_NO_DELAY", "1"}}));
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 1);
  ExpectTerminalRestored(t);
  // Standard error shares the terminal: its line follows the screen's text.
  // The line may wrap at column 80; its rows are joined back.
  std::string text = t.ScreenText();
  std::string first = "Unable to access STATUS.DAT!\n";
  ASSERT_TRUE(text.starts_with(first)) << text;
  std::string line = text.substr(first.size());
  // Removes the final newline as well, without which ends_with could not match.
  std::erase(line, '\n');
  EXPECT_TRUE(line.starts_with("xferby: cannot open ") && line.ends_with(std::strerror(ENOENT))) << text;
}

}  // namespace
