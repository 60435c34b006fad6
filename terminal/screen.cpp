// The screen model: windows, clearing, writing at the cursor, wrap, scroll.

#include "terminal/screen.h"

#include <algorithm>
#include <vector>

#include "text/cp437.h"

namespace {

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// Columns and rows count from 1, the array from 0. Nothing is checked here, so callers must pass a
// position on the screen.
Cell& At(Screen& s, int column, int row) { return s.cells[row - 1][column - 1]; }

// Going from the top down, each row is overwritten only after it has been copied upwards. The
// freed bottom row takes the current attribute, and cells outside the window stay as they are.
void ScrollWindowUp(Screen& s) {
  for (int row = s.window_top; row < s.window_bottom; ++row)
    for (int col = s.window_left; col <= s.window_right; ++col) At(s, col, row) = At(s, col, row + 1);
  for (int col = s.window_left; col <= s.window_right; ++col)
    At(s, col, s.window_bottom) = Cell{' ', s.attribute};
}

// The column is kept; on the window's bottom row the text moves up instead of the cursor going
// down.
void LineFeed(Screen& s) {
  if (s.cursor_row < s.window_bottom)
    ++s.cursor_row;
  else
    ScrollWindowUp(s);
}

}  // namespace

void ResetScreen(Screen& screen) { screen = Screen{}; }

// Edges are inclusive and count from 1, so a window of a single cell is accepted. The cursor goes
// to the new top left corner, which keeps it inside the window; the cells are not cleared.
void SetWindow(Screen& s, int left, int top, int right, int bottom) {
  // Like the DOS console, an impossible window is ignored.
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom)
    return;
  s.window_left = left;
  s.window_top = top;
  s.window_right = right;
  s.window_bottom = bottom;
  s.cursor_column = left;
  s.cursor_row = top;
  ++s.generation;
}

void SetTextColour(Screen& s, int foreground) {
  // The low four bits hold the foreground and the next three the background: 0x1E with foreground
  // 4 becomes 0x14. The mask also clears the top bit.
  s.attribute = static_cast<uint8_t>((s.attribute & 0x70) | (foreground & 0x0F));
}

void SetBackgroundColour(Screen& s, int background) {
  // Only the low three bits count, so 9 acts as 1; 0x0E with background 1 becomes 0x1E.
  s.attribute = static_cast<uint8_t>((s.attribute & 0x0F) | ((background & 0x07) << 4));
}

void ClearWindow(Screen& s) {
  for (int row = s.window_top; row <= s.window_bottom; ++row)
    for (int col = s.window_left; col <= s.window_right; ++col) At(s, col, row) = Cell{' ', s.attribute};
  s.cursor_column = s.window_left;
  s.cursor_row = s.window_top;
  ++s.generation;
}

int CursorColumnInWindow(const Screen& s) { return s.cursor_column - s.window_left + 1; }
int CursorRowInWindow(const Screen& s) { return s.cursor_row - s.window_top + 1; }

// The position is relative to the window: with its left edge at 10, column 5 is screen column 14.
// A target outside the window leaves the cursor and the generation alone.
void MoveCursorInWindow(Screen& s, int column, int row) {
  int c = s.window_left + column - 1;
  int r = s.window_top + row - 1;
  if (column < 1 || row < 1 || c > s.window_right || r > s.window_bottom) return;
  s.cursor_column = c;
  s.cursor_row = r;
  ++s.generation;
}

// Returns true only for byte 7, which changes no cell, so that the caller can act on the bell.
bool PutByte(Screen& s, uint8_t byte) {
  s.cursor_column = Clamp(s.cursor_column, s.window_left, s.window_right);
  s.cursor_row = Clamp(s.cursor_row, s.window_top, s.window_bottom);
  ++s.generation;
  switch (byte) {
    case 7:
      return true;
    case 8:
      if (s.cursor_column > s.window_left) --s.cursor_column;
      return false;
    case 10:
      LineFeed(s);
      return false;
    case 13:
      s.cursor_column = s.window_left;
      return false;
    default:
      At(s, s.cursor_column, s.cursor_row) = Cell{byte, s.attribute};
      if (s.cursor_column < s.window_right) {
        ++s.cursor_column;
      } else {
        // The wrap happens as soon as the last column is filled, so a character in the bottom
        // right corner scrolls the window at once.
        s.cursor_column = s.window_left;
        LineFeed(s);
      }
      return false;
  }
}

// Writes the leading run of bytes that need neither control handling nor a wrap, and returns how
// many it took. The result is 0 at the right edge or before a control byte; the caller then has to
// use `PutByte` to get further.
size_t PutPlainBytes(Screen& s, const uint8_t* bytes, size_t count) {
  s.cursor_column = Clamp(s.cursor_column, s.window_left, s.window_right);
  s.cursor_row = Clamp(s.cursor_row, s.window_top, s.window_bottom);
  // The last column is left out because filling it wraps: at column 78 of a window ending at 80,
  // two bytes fit and the cursor stops at 80.
  const size_t room = static_cast<size_t>(s.window_right - s.cursor_column);
  const size_t limit = count < room ? count : room;
  Cell* cells = &At(s, s.cursor_column, s.cursor_row);
  size_t n = 0;
  for (; n < limit; ++n) {
    const uint8_t byte = bytes[n];
    if (byte == 7 || byte == 8 || byte == 10 || byte == 13) break;
    cells[n] = Cell{byte, s.attribute};
  }
  s.cursor_column += static_cast<int>(n);
  // Advances by one for each byte, as the same bytes through `PutByte` would.
  s.generation += n;
  return n;
}

std::string RowText(const Screen& s, int row) {
  std::string out;
  for (int col = 0; col < kScreenColumns; ++col) out += Cp437ToUtf8(s.cells[row - 1][col].glyph);
  return out;
}

// `glyph_text` is indexed by glyph and needs an entry for every value that can occur. Blanks and
// zero glyphs are dropped only at the row's end, whatever their colour.
std::string RowTextWith(const Screen& s, int row, const std::string* glyph_text) {
  const Cell* cells = s.cells[row - 1];
  int end = kScreenColumns;
  while (end > 0 && (cells[end - 1].glyph == ' ' || cells[end - 1].glyph == 0)) --end;
  std::string out;
  for (int col = 0; col < end; ++col) out += glyph_text[cells[col].glyph];
  return out;
}

// Text on rows 1 and 4 alone gives two empty lines between them and none after; a blank screen
// gives an empty string.
std::string ScreenTextWith(const Screen& s, const std::string* glyph_text) {
  std::string out;
  std::string blank_rows;  // empty rows are written only when text follows
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text = RowTextWith(s, row, glyph_text);
    if (text.empty()) {
      blank_rows += "\n";
      continue;
    }
    out += blank_rows + text + "\n";
    blank_rows.clear();
  }
  return out;
}

std::string ScreenText(const Screen& s) {
  // Filled on the first call and kept, so later calls look glyphs up instead of converting every
  // cell again.
  static const std::vector<std::string> utf8 = [] {
    std::vector<std::string> table(256);
    for (int glyph = 0; glyph < 256; ++glyph) table[glyph] = Cp437ToUtf8(static_cast<uint8_t>(glyph));
    return table;
  }();
  return ScreenTextWith(s, utf8.data());
}
