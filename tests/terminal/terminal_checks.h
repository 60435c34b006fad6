#pragma once
// Checks shared by the terminal tests.

#include <gtest/gtest.h>

#include <string>

#include "tests/terminal/terminal_session.h"

// The first prompt of the dialog, on row 8.
inline const std::string kChoicePrompt = "Search For Uploader By User Handle Or Number (H/N)? ";

inline testing::AssertionResult AtChoicePrompt(TerminalSession& t) {
  if (t.WaitFor([&] { return t.Row(8).starts_with(kChoicePrompt); })) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no choice prompt:\n" << t.ScreenText();
}
// The same prompt anywhere on the screen, as the line face prints it: on
// the line after the rows before it.
inline testing::AssertionResult ChoicePromptShown(TerminalSession& t) {
  if (t.WaitForText("(H/N)?")) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "no choice prompt:\n" << t.ScreenText();
}

// ANSI palette numbers of the PC colours the program uses.
constexpr int kAnsiBlack = 0;
constexpr int kAnsiBlue = 4;
constexpr int kAnsiCyan = 6;
constexpr int kAnsiWhite = 15;

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// "" when `bytes` holds no byte 0x80-0x9F (a C1 control to an 8-bit
// terminal), otherwise where the first one is.
inline std::string FirstC1Byte(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x80 && b < 0xA0) return "byte " + std::to_string(b) + " at " + std::to_string(i);
  }
  return "";
}

inline std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Whether columns `first` to `last` of `row` have these colours.
inline testing::AssertionResult CellsColoured(const TerminalSession& t, int row, int first, int last,
                                              int fg, int bg) {
  for (int column = first; column <= last; ++column) {
    TerminalCell cell = t.Cell(row, column);
    if (cell.fg != fg || cell.bg != bg)
      return testing::AssertionFailure() << "row " << row << " column " << column << " is " << cell.fg
                                         << " on " << cell.bg << ", not " << fg << " on " << bg;
  }
  return testing::AssertionSuccess();
}

// After the program has ended: the terminal as it was before it started.
inline void ExpectTerminalRestored(TerminalSession& t) {
  EXPECT_FALSE(t.AltScreen()) << "still on the alternate screen";
  EXPECT_TRUE(t.CursorVisible()) << "cursor left hidden";
  EXPECT_TRUE(t.PenIsPlain()) << "colours or attributes left set";
  EXPECT_EQ(t.KeyBytes(VTERM_KEY_UP), "\x1b[A") << "cursor keys left in application mode";
  EXPECT_TRUE(t.LineModesCooked()) << "line discipline not restored";
}
