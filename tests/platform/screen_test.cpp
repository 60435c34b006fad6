/*
 * Drives an in-memory text screen and checks cells, colours and cursor against positions worked
 * out by hand. A test sets a window, sends bytes through PutByte, then reads the cells directly or
 * as text through RowText and ScreenText. Cells and the stored cursor count from the screen's
 * corner, while MoveCursorInWindow and the InWindow readers count from the window's, both starting
 * at 1. Colours apply to what is written or cleared after they are set, so the order of calls
 * matters.
 */
#include "terminal/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result of PutByte, true for a bell, is dropped here; tests that care about bells call it
// themselves.
void Write(Screen& s, const std::string& bytes) {
  for (unsigned char b : bytes) PutByte(s, b);
}

// The array is indexed row first and from 0, while tests name column first and from 1.
uint8_t GlyphAt(const Screen& s, int column, int row) { return s.cells[row - 1][column - 1].glyph; }
uint8_t AttrAt(const Screen& s, int column, int row) { return s.cells[row - 1][column - 1].attribute; }

// Every cell of the screen holds a letter naming its row, so a test can see
// which cells a window operation touched.
void FillRows(Screen& s) {
  // Row 1 holds 'a' and row 25 'y', so a row that moved would show the wrong letter.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenColumns; ++col)
      s.cells[row - 1][col - 1] = Cell{static_cast<uint8_t>('a' + row - 1), 0x07};
}

TEST(Screen, StartsBlankLightGreyOnBlackWithCursorTopLeft) {
  Screen s;
  ResetScreen(s);
  EXPECT_EQ(s.attribute, 0x07);
  EXPECT_EQ(s.cursor_column, 1);
  EXPECT_EQ(s.cursor_row, 1);
  EXPECT_EQ(ScreenText(s), "");
}

TEST(Screen, WrapsAfterTheWindowsLastColumn) {
  Screen s;
  SetWindow(s, 10, 5, 20, 8);
  Write(s, "ABCDEFGHIJKLMNO");  // 11 columns fit, 4 go to the next row
  // RowText starts at screen column 1, so index 9 is column 10, the window's left edge.
  EXPECT_EQ(RowText(s, 5).substr(9, 11), "ABCDEFGHIJK");
  EXPECT_EQ(RowText(s, 6).substr(9, 4), "LMNO");
  EXPECT_EQ(GlyphAt(s, 21, 5), ' ') << "nothing past the window's edge";
  EXPECT_EQ(CursorColumnInWindow(s), 5);
  EXPECT_EQ(CursorRowInWindow(s), 2);
}

TEST(Screen, FullLastColumnMovesTheCursorToTheNextRowAtOnce) {
  Screen s;
  SetWindow(s, 1, 1, 80, 25);
  // The wrap comes with the 80th byte itself and does not wait for an 81st.
  Write(s, std::string(80, 'x'));
  EXPECT_EQ(s.cursor_row, 2);
  EXPECT_EQ(s.cursor_column, 1);
}

TEST(Screen, ScrollsInsideTheWindowOnlyLeavingEveryOtherCellAlone) {
  Screen s;
  FillRows(s);
  SetWindow(s, 5, 3, 15, 5);
  SetBackgroundColour(s, 1);
  SetTextColour(s, 14);
  // The clear follows the colour calls so that the window's blanks take the new colours.
  ClearWindow(s);
  // The third line feed finds the cursor in the window's bottom row, so "one" scrolls out and the
  // other three lines move up.
  Write(s, "one\r\ntwo\r\nthree\r\nfour");  // four lines in a three-row window
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenColumns; ++col) {
      bool inside = row >= 3 && row <= 5 && col >= 5 && col <= 15;
      if (!inside) {
        ASSERT_EQ(GlyphAt(s, col, row), 'a' + row - 1) << col << "," << row;
        ASSERT_EQ(AttrAt(s, col, row), 0x07) << col << "," << row;
      }
    }
  }
  EXPECT_EQ(RowText(s, 3).substr(4, 11), "two        ");
  EXPECT_EQ(RowText(s, 4).substr(4, 11), "three      ");
  EXPECT_EQ(RowText(s, 5).substr(4, 11), "four       ");
  // Background 1 in the high four bits and text 14 in the low four make 0x1E. Column 15 lies
  // beyond "four", so this cell was filled by the scroll and not by text.
  EXPECT_EQ(AttrAt(s, 15, 5), 0x1E) << "the new row is blank in the current colours";
  EXPECT_EQ(s.cursor_row, 5);
}

TEST(Screen, WrapInTheBottomRowScrolls) {
  Screen s;
  SetWindow(s, 1, 24, 3, 25);
  // The window is 3 columns by 2 rows: "abc" and "def" fill it, the wrap after 'f' scrolls "def"
  // up to row 24, and 'g' starts row 25.
  Write(s, "abcdefg");
  EXPECT_EQ(RowText(s, 24).substr(0, 3), "def");
  EXPECT_EQ(RowText(s, 25).substr(0, 3), "g  ");
}

TEST(Screen, BackspaceNeverPassesTheWindowsLeftEdge) {
  Screen s;
  SetWindow(s, 10, 2, 30, 4);
  Write(s, "\b\b");
  EXPECT_EQ(s.cursor_column, 10);
  // A and B take columns 10 and 11; the first two backspaces return to column 10, the third has no
  // effect, and C replaces A.
  Write(s, "AB\b\b\bC");
  EXPECT_EQ(GlyphAt(s, 10, 2), 'C');
  EXPECT_EQ(GlyphAt(s, 11, 2), 'B') << "moving left erases nothing";
  Write(s, "\r\nX\b\b");
  EXPECT_EQ(s.cursor_row, 3) << "nor goes up a row";
  EXPECT_EQ(s.cursor_column, 10);
}

TEST(Screen, CarriageReturnAndLineFeedStayInTheWindow) {
  Screen s;
  SetWindow(s, 10, 2, 30, 4);
  Write(s, "abc\n");
  EXPECT_EQ(s.cursor_column, 13) << "a line feed keeps the column";
  EXPECT_EQ(s.cursor_row, 3);
  Write(s, "\r");
  EXPECT_EQ(s.cursor_column, 10);
}

TEST(Screen, BellIsNotStored) {
  Screen s;
  SetWindow(s, 1, 1, 80, 25);
  EXPECT_TRUE(PutByte(s, 7));
  EXPECT_EQ(s.cursor_column, 1);
  EXPECT_EQ(GlyphAt(s, 1, 1), ' ');
  EXPECT_FALSE(PutByte(s, 'x'));
  EXPECT_FALSE(PutByte(s, 1)) << "other control bytes are glyphs";
  // The 'x' took column 1, so the glyph for byte 1 lands in column 2.
  EXPECT_EQ(GlyphAt(s, 2, 1), 1);
}

TEST(Screen, ClearFillsTheWindowInTheCurrentColours) {
  Screen s;
  FillRows(s);
  SetWindow(s, 3, 2, 6, 3);
  // The cursor is moved off the corner first, so the checks below show that the clear brings it
  // back.
  MoveCursorInWindow(s, 2, 2);
  SetTextColour(s, 15);
  SetBackgroundColour(s, 3);
  ClearWindow(s);
  for (int row = 1; row <= 4; ++row)
    for (int col = 1; col <= 8; ++col) {
      // The loops reach past the window on all four sides, so a clear that spilled over an edge
      // would be seen.
      bool inside = row >= 2 && row <= 3 && col >= 3 && col <= 6;
      EXPECT_EQ(GlyphAt(s, col, row), inside ? ' ' : 'a' + row - 1) << col << "," << row;
      EXPECT_EQ(AttrAt(s, col, row), inside ? 0x3F : 0x07) << col << "," << row;
    }
  EXPECT_EQ(s.cursor_column, 3);
  EXPECT_EQ(s.cursor_row, 2);
  Write(s, "z");
  EXPECT_EQ(AttrAt(s, 3, 2), 0x3F) << "text takes the current colours";
}

TEST(Screen, WindowAndCursorArePlacedInWindowCoordinates) {
  Screen s;
  SetWindow(s, 12, 13, 80, 24);
  EXPECT_EQ(s.cursor_column, 12) << "setting a window puts the cursor in its corner";
  EXPECT_EQ(s.cursor_row, 13);
  MoveCursorInWindow(s, 3, 2);
  // Window column 3 counts from screen column 12: 12 + 3 - 1 = 14.
  EXPECT_EQ(s.cursor_column, 14);
  EXPECT_EQ(s.cursor_row, 14);
  EXPECT_EQ(CursorColumnInWindow(s), 3);
  EXPECT_EQ(CursorRowInWindow(s), 2);
  // Columns 12 to 80 make a window 69 wide, so 70 is the first column outside it.
  MoveCursorInWindow(s, 70, 1);  // outside the window: ignored
  EXPECT_EQ(CursorColumnInWindow(s), 3);
  SetWindow(s, 5, 5, 4, 6);  // impossible: ignored
  EXPECT_EQ(s.window_left, 12);
  // Column 81 is past the 80-column screen, so the window set before stays in force.
  SetWindow(s, 1, 1, 81, 25);
  EXPECT_EQ(s.window_left, 12);
}

// Runs of plain bytes written at once leave the screen as byte by byte:
// cells, colours, cursor and the count of changes, whatever the window,
// the cursor's start (its last column, outside the window after a window
// change) and the control bytes among the text.
TEST(Screen, PlainRunsLeaveTheScreenAsBytesOneByOneDo) {
  const std::string texts[] = {
      "", "Searching: ", std::string(200, 'x'), "ab\acd\bef\r\ngh", "\n\n\r\b\b\a",
      "Group #1 Area #12 \xdb\xb0 Uploads\r\nline two", std::string(69, 'y') + "\r\n" + std::string(70, 'z')};
  struct Window {
    int left, top, right, bottom, column, row;  // the cursor placed in window coordinates
  };
  // These include a window one column wide, a window on row 25 alone, and cursors that start in
  // the bottom right corner, where the next plain byte must wrap and scroll at once.
  const Window windows[] = {{1, 1, 80, 25, 1, 1}, {12, 13, 80, 24, 1, 1}, {12, 13, 80, 24, 69, 12},
                            {5, 5, 5, 6, 1, 1},   {10, 5, 20, 8, 11, 4},  {1, 25, 80, 25, 80, 1}};
  for (const Window& w : windows) {
    for (const std::string& text : texts) {
      Screen one, runs;
      for (Screen* s : {&one, &runs}) {
        // Both screens get the same start, so a later difference can only come from how the bytes
        // were written.
        ResetScreen(*s);
        FillRows(*s);
        SetTextColour(*s, 14);
        SetWindow(*s, w.left, w.top, w.right, w.bottom);
        MoveCursorInWindow(*s, w.column, w.row);
      }
      int bells_one = 0, bells_runs = 0;
      for (unsigned char b : text) bells_one += PutByte(one, b) ? 1 : 0;
      const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
      // PutPlainBytes returns how many bytes it took. The byte it stopped at goes through PutByte,
      // so the loop advances even when the run is empty.
      for (size_t i = 0; i < text.size();) {
        i += PutPlainBytes(runs, bytes + i, text.size() - i);
        if (i < text.size()) bells_runs += PutByte(runs, bytes[i++]) ? 1 : 0;
      }
      SCOPED_TRACE("window " + std::to_string(w.left) + "," + std::to_string(w.top) + " text of " +
                   std::to_string(text.size()));
      for (int row = 1; row <= kScreenRows; ++row)
        for (int col = 1; col <= kScreenColumns; ++col) {
          ASSERT_EQ(GlyphAt(runs, col, row), GlyphAt(one, col, row)) << col << "," << row;
          ASSERT_EQ(AttrAt(runs, col, row), AttrAt(one, col, row)) << col << "," << row;
        }
      EXPECT_EQ(runs.cursor_column, one.cursor_column);
      EXPECT_EQ(runs.cursor_row, one.cursor_row);
      EXPECT_EQ(runs.generation, one.generation);
      EXPECT_EQ(bells_runs, bells_one);
    }
  }
}

TEST(ScreenText, TrimsRowsAndLeavesOutTrailingEmptyRows) {
  Screen s;
  SetWindow(s, 1, 1, 80, 25);
  // Blanks before "third" are kept, those after "first" are cut, and the empty row between them
  // stays as a bare line feed.
  Write(s, "first   \r\n\r\n  third\r\n");
  SetBackgroundColour(s, 4);
  Write(s, "    ");  // blanks in colour are still blanks
  EXPECT_EQ(ScreenText(s), "first\n\n  third\n");
}

TEST(ScreenText, ShowsGlyphsAsUtf8AndCoversRow25) {
  Screen s;
  // Rows 1 to 24 are empty but lie above text, so each gives one line feed.
  SetWindow(s, 1, 25, 80, 25);
  Write(s, "\x01\xC9\xCD\xBB\x7F");
  EXPECT_EQ(ScreenText(s), std::string(24, '\n') + "☺╔═╗⌂\n");
}

}  // namespace

namespace {

// Whatever bytes the host's data put in the cells, the text printed at the
// end holds no control code but its own line feeds: no C0 code, no DEL,
// no C1 code (U+0080-U+009F) and nothing that is not UTF-8.
TEST(ScreenText, HoldsNoControlCodeWhateverTheCellsHold) {
  Screen s;
  // At 80 cells a row, byte 255 lands in the fourth row, sixteenth column.
  for (int i = 0; i < 256; ++i) s.cells[i / 80][i % 80].glyph = static_cast<uint8_t>(i);
  std::string text = ScreenText(s);
  size_t lines = 0;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++lines;
      ++i;
      continue;
    }
    ASSERT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << int(c) << " at " << i;
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // A lead byte below C2 is either a stray continuation byte or the start of an overlong form.
    ASSERT_TRUE(c >= 0xC2 && i + length <= text.size()) << "not UTF-8 at " << i;
    // The mask keeps the lead byte's value bits: for E2 8C 82 it leaves 2, and two rounds of six
    // bits give 0x8C, then 0x2302.
    char32_t code = c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      ASSERT_EQ(next & 0xC0, 0x80) << "not UTF-8 at " << i;
      code = code << 6 | (next & 0x3F);
    }
    EXPECT_FALSE(code >= 0x80 && code < 0xA0) << "C1 code U+" << std::hex << int(code) << " at " << i;
    i += length;
  }
  EXPECT_EQ(lines, 4u);  // rows 1-4 hold the 256 cells
}

}  // namespace
