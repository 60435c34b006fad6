// The terminal face under the terminal types sysops use, entries this
// machine lacks and TERM unset included: what shows, which keys work, and
// the terminal's modes as they were afterwards.

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/small_bbs.h"
#include "tests/terminal/terminal_checks.h"

namespace {

using small_bbs::Bbs;

const std::string kTopBorder = "╔" + Repeat("═", 78) + "╗";
constexpr const char* kUnset = "";

// Every mode of the line discipline, control characters included.
testing::AssertionResult SameModes(const struct termios& before, const struct termios& after) {
  if (before.c_iflag != after.c_iflag) return testing::AssertionFailure() << "input modes differ";
  if (before.c_oflag != after.c_oflag) return testing::AssertionFailure() << "output modes differ";
  if (before.c_cflag != after.c_cflag) return testing::AssertionFailure() << "control modes differ";
  if (before.c_lflag != after.c_lflag) return testing::AssertionFailure() << "local modes differ";
  for (int i = 0; i < NCCS; ++i)
    if (before.c_cc[i] != after.c_cc[i]) return testing::AssertionFailure() << "control character " << i << " differs";
  return testing::AssertionSuccess();
}

void ExpectModesAsFound(const TerminalSession& t) {
  struct termios after;
  ASSERT_TRUE(t.LineModes(&after));
  EXPECT_TRUE(SameModes(TerminalSession::StartModes(), after));
}

bool FieldIs(TerminalSession& t, const std::string& text) {
  return t.WaitFor([&] { return t.Row(11).substr(0, 2 + text.size() + 1) == ": " + text + " "; }, 3000);
}

// H at the first prompt, then `text` typed into the handle field.
bool HandleTyped(TerminalSession& t, const std::string& text) {
  if (!t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); })) return false;
  t.Type("h");
  if (!t.WaitFor([&] { return t.Row(11).starts_with(": "); })) return false;
  t.Type(text);
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return FieldIs(t, upper);
}

struct TermCase {
  const char* name;     // for the test's name
  const char* term;     // kUnset: TERM not set
  bool entry_missing;   // the built-in description is used and standard error says so
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.name; }

class TerminalTypes : public testing::TestWithParam<TermCase> {};

// The number path, keys given as a terminal sends them: keypad digits (in
// both keypad modes) and Enter, DEL and Ctrl-H to erase, Ctrl-S, Ctrl-Q and
// Ctrl-\ along the way.
TEST_P(TerminalTypes, PanelPromptAndKeysWorkAndModesComeBack) {
  const TermCase& c = GetParam();
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  t.CaptureStderr();
  if (c.term == kUnset)
    t.Unset("TERM");
  ASSERT_TRUE(bbs.Start(t, c.term == kUnset ? std::vector<std::pair<std::string, std::string>>{}
                                             : std::vector<std::pair<std::string, std::string>>{{"TERM", c.term}}));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); })) << t.ScreenText() << t.StderrText();
  EXPECT_EQ(t.Row(1), kTopBorder);
  EXPECT_NE(t.Row(4).find("Filecensus for Q.B.X. v2.6e"), std::string::npos) << t.Row(4);

  // At the choice prompt these are ignored keys, not a freeze or a quit.
  t.PressCtrl('s');
  t.PressCtrl('q');
  t.PressCtrl('\\');
  t.Type("n");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(10).starts_with("Enter The User Number To Search For (Range: 1-5)"); }))
      << t.ScreenText();

  t.Press(VTERM_KEY_KP_1);
  ASSERT_TRUE(FieldIs(t, "1")) << "keypad digit: " << t.Row(11);
  t.Press(VTERM_KEY_BACKSPACE);  // DEL
  ASSERT_TRUE(FieldIs(t, " ")) << "DEL did not erase: " << t.Row(11);
  t.SendBytes("\x1bOq");  // keypad 1 from a terminal left in application keypad mode
  ASSERT_TRUE(FieldIs(t, "1")) << "application-mode keypad digit: " << t.Row(11);
  t.PressCtrl('h');
  ASSERT_TRUE(FieldIs(t, " ")) << "Ctrl-H did not erase: " << t.Row(11);
  // With flow control on, Ctrl-S would hold back the echo of the digit.
  t.PressCtrl('s');
  t.Press(VTERM_KEY_KP_2);
  ASSERT_TRUE(FieldIs(t, "2")) << "output stopped after Ctrl-S: " << t.Row(11);
  t.PressCtrl('q');
  t.PressCtrl('\\');
  t.Press(VTERM_KEY_KP_ENTER);

  ASSERT_TRUE(t.WaitExit()) << t.ScreenText();
  EXPECT_EQ(t.ExitCode(), 0);
  ExpectTerminalRestored(t);
  ExpectModesAsFound(t);
  EXPECT_NE(bbs.Report().find("OTHER.ZIP"), std::string::npos) << "user 2 was not searched";
  std::string err = t.StderrText();
  const std::string report_line = "xferby: the report " + std::filesystem::canonical(bbs.run).string() +
                                  "/XFERBY.TXT lists 1 file of ALICE's, 1280 bytes\n";
  EXPECT_TRUE(err.ends_with(report_line)) << err;
  if (c.entry_missing) {
    EXPECT_TRUE(err.starts_with("xferby: ")) << err;
    EXPECT_NE(err.find("built-in ANSI"), std::string::npos) << err;
    if (c.term == kUnset) {
      EXPECT_NE(err.find("TERM is not set"), std::string::npos) << err;
      EXPECT_NE(err.find("Set TERM to"), std::string::npos) << err;
    } else {
      EXPECT_NE(err.find(std::string("TERM=") + c.term), std::string::npos) << err;
      EXPECT_NE(err.find(std::string("infocmp -x ") + c.term + " | ssh HOST tic -x -"), std::string::npos) << err;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "the notice's line and the report's:\n" << err;
  } else {
    EXPECT_EQ(err, report_line);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalTypes,
    testing::Values(TermCase{"xterm_256color", "xterm-256color", false}, TermCase{"xterm", "xterm", false},
                    TermCase{"tmux_256color", "tmux-256color", false}, TermCase{"screen", "screen", false},
                    TermCase{"screen_256color", "screen-256color", false}, TermCase{"linux", "linux", false},
                    TermCase{"vt100", "vt100", false}, TermCase{"vt220", "vt220", false},
                    TermCase{"xterm_kitty", "xterm-kitty", true}, TermCase{"alacritty", "alacritty", true},
                    TermCase{"foot", "foot", true}, TermCase{"wezterm", "wezterm", true},
                    TermCase{"unknown", "no-such-terminal", true}, TermCase{"unset", kUnset, true}),
    [](const testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

class TerminalWithoutAlternateScreen : public testing::TestWithParam<TermCase> {};

// A break at the handle prompt: the live view is cleared before the final
// text is printed, so the panel stands once, from the top row.
TEST_P(TerminalWithoutAlternateScreen, FinalTextReplacesTheLiveView) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t, {{"TERM", GetParam().term}}));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); })) << t.ScreenText();
  t.Type("h");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); }));
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  ExpectTerminalRestored(t);
  std::string text = t.ScreenText();
  EXPECT_TRUE(text.starts_with(kTopBorder + "\n")) << text;
  size_t first = text.find(kTopBorder);
  EXPECT_EQ(text.find(kTopBorder, first + 1), std::string::npos) << "the panel stands twice:\n" << text;
  EXPECT_NE(text.find(": ^C"), std::string::npos) << text;
  for (int row = 1; row <= 25; ++row) EXPECT_NE(t.Cell(row, 3).bg, kAnsiCyan) << "the field left on row " << row;
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalWithoutAlternateScreen,
                         testing::Values(TermCase{"linux", "linux", false}, TermCase{"vt100", "vt100", false},
                                         TermCase{"vt220", "vt220", false},
                                         TermCase{"builtin", "xterm-kitty", true}),
                         [](const testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

// TERM=dumb: no cursor addressing, so the screen's rows come as lines and
// the terminal's own line editing delivers the answers. Nothing but text.
TEST(TerminalDumb, PromptsShownAsLinesAndAnswersTyped) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t, {{"TERM", "dumb"}}));
  ASSERT_TRUE(ChoicePromptShown(t));
  std::string text = t.ScreenText();
  EXPECT_TRUE(text.starts_with(kTopBorder + "\n")) << text;
  EXPECT_NE(text.find("Filecensus for Q.B.X. v2.6e"), std::string::npos) << text;
  EXPECT_EQ(t.CursorPosition().second, static_cast<int>(kChoicePrompt.size()) + 1) << "the answer follows the prompt";
  t.Type("n\r");
  ASSERT_TRUE(t.WaitForText("Enter The User Number To Search For (Range: 1-5)\n:")) << t.ScreenText();
  // DEL is the terminal's erase; Ctrl-H reaches the field, which erases;
  // Ctrl-S, Ctrl-Q and Ctrl-\ are ignored keys. Only "2" is left.
  t.Press(VTERM_KEY_KP_1);
  t.Press(VTERM_KEY_BACKSPACE);
  t.Press(VTERM_KEY_KP_1);
  t.PressCtrl('h');
  t.PressCtrl('s');
  t.PressCtrl('q');
  t.PressCtrl('\\');
  t.Press(VTERM_KEY_KP_2);
  t.Press(VTERM_KEY_KP_ENTER);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_NE(bbs.Report().find("OTHER.ZIP"), std::string::npos) << "user 2 was not searched:\n" << t.ScreenText();
  EXPECT_NE(t.ScreenText().find("Searching: Group #1 Area #0 Games"), std::string::npos) << t.ScreenText();
  EXPECT_EQ(t.RawOutput().find('\x1b'), std::string::npos) << "an escape sequence on a dumb terminal";
  EXPECT_TRUE(t.LineModesCooked());
  ExpectModesAsFound(t);
}

// Ctrl-C at a prompt of the dumb face: the prompt's row is finished with
// "^C" and a line end, and nothing is left after it, so the shell's prompt
// starts in the first column.
TEST(TerminalDumb, BreakAtAPromptEndsOnAFreshLine) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t, {{"TERM", "dumb"}}));
  ASSERT_TRUE(ChoicePromptShown(t));
  t.Type("h\r");
  ASSERT_TRUE(t.WaitForText("(36 Characters Maximum)\n:")) << t.ScreenText();
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  const std::string& raw = t.RawOutput();
  EXPECT_TRUE(raw.ends_with("^C\r\n")) << "after the break: " << testing::PrintToString(raw.substr(raw.size() - std::min<size_t>(raw.size(), 40)));
  EXPECT_EQ(t.CursorPosition().second, 1) << t.ScreenText();
  ExpectModesAsFound(t);
}

// Ctrl-Z and fg in the dumb face: the shell puts its own modes back while
// the run is stopped; once continued, flow control and the quit character
// are off again (Ctrl-\ is an ignored key, not SIGQUIT) and the waiting
// prompt is printed anew.
TEST(TerminalDumb, AfterAStopAndContinueTheKeysStayInert) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t, {{"TERM", "dumb"}}));
  ASSERT_TRUE(ChoicePromptShown(t));
  t.Type("n\r");
  ASSERT_TRUE(t.WaitForText("(Range: 1-5)\n:")) << t.ScreenText();
  t.Signal(SIGSTOP);
  ASSERT_TRUE(t.WaitFor([&] { return t.ProgramStopped(); }));
  ASSERT_TRUE(t.SetLineModes(TerminalSession::StartModes()));
  size_t before = t.RawOutput().size();
  t.Signal(SIGCONT);
  auto inert = [&] {
    struct termios modes;
    return t.LineModes(&modes) && !(modes.c_iflag & IXON) && modes.c_cc[VQUIT] == _POSIX_VDISABLE;
  };
  EXPECT_TRUE(t.WaitFor(inert, 3000)) << "flow control or the quit character back on after the continue";
  EXPECT_TRUE(t.WaitFor([&] { return t.RawOutput().find("\r: ", before) != std::string::npos; }, 3000))
      << "the prompt was not printed again";
  t.PressCtrl('\\');
  t.PressCtrl('s');
  t.Type("2\r");
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_NE(bbs.Report().find("OTHER.ZIP"), std::string::npos) << "user 2 was not searched:\n" << t.ScreenText();
  ExpectModesAsFound(t);
}

// An interactive bash in the pty, in the small host's run directory, with
// its drive and the program's pauses off; its prompt is "sh> ".
bool StartShell(TerminalSession& t, const Bbs& bbs, const char* term) {
  small_bbs::Environment env = {{"TERM", term}, {"PS1", "sh> "}};
  for (auto& variable : bbs.Env()) env.push_back(std::move(variable));
  return t.Start("/bin/bash", {"--norc", "--noprofile", "-i"}, env, bbs.run) && t.WaitForText("sh>");
}

// Started in the background from a shell (`xferby 'C:\BBS' &`, then `fg`)
// under TERM=dumb: the run waits, stopped, until it is in the foreground,
// and takes the terminal's modes then, not those of the shell's line editor
// that were in force meanwhile; the answer is typed with the terminal's own
// line editing, as in a run started in the foreground.
TEST(TerminalDumb, StartedInTheBackgroundTakesTheForegroundModes) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(StartShell(t, bbs, "dumb")) << t.ScreenText();
  // The shell's line editor holds the terminal while the run starts; with
  // `set -b` the shell says at once that the run has stopped.
  t.Type("set -b; " + ShellQuoted(XferbyBinary()) + " 'C:\\BBS' &\r");
  ASSERT_TRUE(t.WaitForText("Stopped")) << t.ScreenText();
  t.Type("fg\r");
  ASSERT_TRUE(ChoicePromptShown(t));
  struct termios modes;
  ASSERT_TRUE(t.LineModes(&modes));
  EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO)) << "the modes of the shell's line editor";
  EXPECT_FALSE(modes.c_iflag & IXON);
  EXPECT_EQ(modes.c_cc[VQUIT], _POSIX_VDISABLE);
  // The line discipline echoes the key at once; had the run taken it
  // without waiting for Enter, the next prompt would follow the echo.
  size_t typed_at = t.RawOutput().size();
  t.Type("n");
  ASSERT_TRUE(t.WaitFor([&] { return t.RawOutput().find('n', typed_at) != std::string::npos; })) << t.ScreenText();
  EXPECT_EQ(t.ScreenText().find("(Range: 1-5)"), std::string::npos) << "a key was taken before Enter";
  t.Type("\r");
  ASSERT_TRUE(t.WaitForText("(Range: 1-5)")) << t.ScreenText();
  t.Type("2\r");
  ASSERT_TRUE(t.WaitFor([&] { return bbs.Report().find("OTHER.ZIP") != std::string::npos; })) << t.ScreenText();
  t.Type("exit\r");
  ASSERT_TRUE(t.WaitExit());
}

// How process `pid` ended, as the kernel keeps it while the process waits to
// be reaped: its exit status (as wait gives it), or -1 while it runs, is
// stopped or is gone.
int ZombieStatus(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // After the name in parentheses: the state is the first field (3rd of the
  // line) and the exit code the 50th (52nd of the line).
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> field{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
  if (field.size() < 50 || field[0] != "Z") return -1;
  return std::stoi(field[49]);
}

// `kill %1` on a run stopped in the background (bash sends SIGTERM, then
// SIGCONT) ends it with the signal's code; it does not stop again to wait
// for the foreground.
TEST(TerminalBackground, KilledWhileStoppedEnds) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(StartShell(t, bbs, "xterm-256color")) << t.ScreenText();
  t.Type("set -b; " + ShellQuoted(XferbyBinary()) + " 'C:\\BBS' &\r");
  ASSERT_TRUE(t.WaitForText("Stopped")) << t.ScreenText();
  const std::string screen = t.ScreenText();
  const size_t job = screen.find("[1] ");
  ASSERT_NE(job, std::string::npos) << screen;
  const pid_t pid = static_cast<pid_t>(std::stol(screen.substr(job + 4)));
  // The shell's own notice of how the job ended (set -b prints it at once),
  // or, since bash can take a job killed while stopped for stopped again and
  // leave it unreaped, the exit status the kernel holds for it.
  t.Type("kill %1\r");
  const bool ended = t.WaitFor([&] {
    if (t.ScreenText().find("Exit 143") != std::string::npos) return true;
    const int status = ZombieStatus(pid);
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 143;
  });
  EXPECT_TRUE(ended) << t.ScreenText();
  // A bash that still takes the job for stopped answers the first exit with
  // "There are stopped jobs." and leaves at the second.
  t.Type("exit\r");
  if (!t.WaitExit(3000) && t.ScreenText().find("There are stopped jobs") != std::string::npos) t.Type("exit\r");
  ASSERT_TRUE(t.WaitExit());
}

// A run left in the background by a shell without job control, reading the
// terminal (its group has no shell to continue it, so it cannot be stopped),
// can read no key: its input ends at once and so does the run (255), with
// no live view drawn over the shell's, and no wait for a key that never comes.
TEST(TerminalBackground, LeftInTheBackgroundWithoutJobControlEndsAtOnce) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(StartShell(t, bbs, "xterm-256color")) << t.ScreenText();
  // The run waits until the interactive shell has taken the terminal back
  // (the terminal's foreground group is no longer the run's own).
  std::ofstream(bbs.run + "/background.sh")
      << "(while ps -o tpgid=,pgid= -p $BASHPID | awk '{ exit $1 != $2 }'; do sleep 0.05; done; "
      << ShellQuoted(XferbyBinary()) << " 'C:\\BBS' </dev/tty >/dev/null; echo code=$?) &\n";
  t.Type("bash background.sh\r");
  EXPECT_TRUE(t.WaitForText("code=255", 5000)) << t.ScreenText();
  EXPECT_EQ(t.ScreenText().find("═"), std::string::npos) << "the live view was drawn:\n" << t.ScreenText();
  t.Type("exit\r");
  ASSERT_TRUE(t.WaitExit());
}

TEST(TerminalSize, TooSmallShowsANoticeThenTheViewWithTheTypedText) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(HandleTyped(t, "jo")) << t.ScreenText();
  t.Resize(10, 40);
  ASSERT_TRUE(t.WaitForText("XFERBY needs a terminal of 80 x 24.\nThis one is 40 x 10.")) << t.ScreenText();
  EXPECT_EQ(t.ScreenText().find("═"), std::string::npos) << "the clipped view is still there";
  t.Type("hn");  // keys go on underneath
  ASSERT_TRUE(t.WaitFor([&] { return t.KeysUnread() == 0; })) << "the run read no key under the notice";
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) == kTopBorder; })) << t.ScreenText();
  ASSERT_TRUE(FieldIs(t, "JOHN")) << t.Row(11);
  EXPECT_TRUE(t.Row(8).starts_with(kChoicePrompt + "H")) << t.Row(8);
  EXPECT_TRUE(CellsColoured(t, 11, 3, 38, kAnsiBlack, kAnsiCyan));
  t.Type(" doe\r");
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  ExpectTerminalRestored(t);
  EXPECT_NE(bbs.Report().find("README.TXT"), std::string::npos);
}

class TerminalSizeNotice : public testing::TestWithParam<TermCase> {};

// The notice is light grey on black whatever the terminal's colours: with
// 8 of them (xterm, linux, screen) the plain pair is black on black.
TEST_P(TerminalSizeNotice, IsLightGreyOnBlack) {
  constexpr int kAnsiLightGrey = 7;
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t, {{"TERM", GetParam().term}}));
  ASSERT_TRUE(AtChoicePrompt(t));
  t.Resize(10, 40);
  ASSERT_TRUE(t.WaitForText("XFERBY needs a terminal of 80 x 24.\nThis one is 40 x 10.\nEnlarge it to go on."))
      << t.ScreenText();
  EXPECT_TRUE(CellsColoured(t, 1, 1, 35, kAnsiLightGrey, kAnsiBlack));
  EXPECT_TRUE(CellsColoured(t, 2, 1, 20, kAnsiLightGrey, kAnsiBlack));
  EXPECT_TRUE(CellsColoured(t, 3, 1, 20, kAnsiLightGrey, kAnsiBlack));
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalSizeNotice,
                         testing::Values(TermCase{"xterm", "xterm", false}, TermCase{"linux", "linux", false},
                                         TermCase{"screen", "screen", false},
                                         TermCase{"xterm_256color", "xterm-256color", false}),
                         [](const testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

// A terminal resized while the run is stopped (Ctrl-Z, resize, fg) sends it
// no SIGWINCH: it was not the foreground job. The continue is enough to
// take the new size: the notice, then the full view with the typed text.
// Detached from the terminal, so no resize reaches the run as a signal.
TEST(TerminalSize, ResizedWhileStoppedIsSeenOnContinue) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  t.DetachFromTerminal();
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(HandleTyped(t, "jo")) << t.ScreenText();
  t.Signal(SIGSTOP);
  ASSERT_TRUE(t.WaitFor([&] { return t.ProgramStopped(); }));
  t.Resize(10, 40);
  t.Signal(SIGCONT);
  ASSERT_TRUE(t.WaitForText("XFERBY needs a terminal of 80 x 24.\nThis one is 40 x 10.", 3000)) << t.ScreenText();
  t.Signal(SIGSTOP);
  ASSERT_TRUE(t.WaitFor([&] { return t.ProgramStopped(); }));
  t.Resize(25, 80);
  t.Signal(SIGCONT);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) == kTopBorder; }, 3000)) << t.ScreenText();
  EXPECT_TRUE(FieldIs(t, "JO")) << t.Row(11);
  t.Signal(SIGTERM);
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 143);
  ExpectTerminalRestored(t);
}

// A terminal that says it has 32768 rows, or 10000 x 10000: the library is
// handed no more than the view needs, and the run goes on and ends cleanly.
TEST(TerminalSize, HugeSizesAreClampedAndTheRunEndsCleanly) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); }));
  // Each resize is drawn anew; the wait is for that drawing to come.
  size_t before = t.RawOutput().size();
  t.ResizeTerminalOnly(32768, 80);
  EXPECT_TRUE(t.WaitFor([&] { return t.RawOutput().size() > before; }, 5000)) << "nothing drawn after the resize";
  before = t.RawOutput().size();
  t.ResizeTerminalOnly(10000, 10000);
  EXPECT_TRUE(t.WaitFor([&] { return t.RawOutput().size() > before; }, 5000)) << "nothing drawn after the resize";
  t.Type("h");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); })) << t.ScreenText();
  EXPECT_EQ(t.Row(1), kTopBorder);
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  ExpectTerminalRestored(t);
}

TEST(TerminalSize, StartingAtAHugeSizeDrawsTheView) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  t.StartTerminalAt(32768, 10000);
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); })) << t.ScreenText();
  EXPECT_EQ(t.Row(1), kTopBorder);
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  ExpectTerminalRestored(t);
}

// The terminal goes away while a prompt waits, and no SIGHUP comes (the
// program is not in the terminal's session): the end of input, a break.
TEST(TerminalHangUp, WithoutSighupEndsAsABreakWithoutSpinning) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  t.DetachFromTerminal();
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); })) << t.ScreenText();
  t.HangUp();
  ASSERT_TRUE(t.WaitExit(1000)) << "still running a second after the hang-up";
  EXPECT_EQ(t.ExitCode(), 255);
  EXPECT_LT(t.CpuSeconds(), 0.5);
}

// Standard output redirected: the screen is drawn on the terminal, the
// final text lands in the file.
TEST(TerminalRedirected, DrawsOnTheTerminalAndLeavesTheFinalTextInTheFile) {
  Bbs bbs;
  bbs.Write();
  TerminalSession t;
  t.CaptureStdout();
  ASSERT_TRUE(bbs.Start(t));
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); })) << t.ScreenText();
  EXPECT_EQ(t.Row(1), kTopBorder);
  t.Type("h");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11).starts_with(": "); }));
  t.Type("jo");
  ASSERT_TRUE(FieldIs(t, "JO"));
  t.PressCtrl('c');
  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 255);
  ExpectTerminalRestored(t);
  std::string out = t.StdoutText();
  EXPECT_TRUE(out.starts_with(kTopBorder + "\n")) << out;
  EXPECT_NE(out.find(kChoicePrompt + "H\n"), std::string::npos) << out;
  EXPECT_NE(out.find(": JO^C\n"), std::string::npos) << out;
  EXPECT_EQ(t.ScreenText().find("^C"), std::string::npos) << "the final text went to the terminal";
}

}  // namespace
