#pragma once
// The model of the 80 x 25 text screen: a code page 437 byte and a colour
// attribute per cell, the current window, the cursor and the colours. All
// output of the program goes here; a console face draws from it.

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

struct Cell {
  uint8_t glyph = ' ';
  uint8_t attribute = 0x07;  // background << 4 | foreground
};

struct Screen {
  Cell cells[kScreenRows][kScreenColumns];
  // Window corners, 1-based and inclusive, in screen coordinates.
  int window_left = 1, window_top = 1, window_right = kScreenColumns, window_bottom = kScreenRows;
  // Cursor, 1-based, in screen coordinates.
  int cursor_column = 1, cursor_row = 1;
  uint8_t attribute = 0x07;  // light grey on black, as a fresh DOS screen
  int cursor_start = 6, cursor_end = 7;  // scan lines of the text cursor
  uint64_t generation = 0;               // bumped on every change
};

// Puts `screen` back to its start state: blank, light grey on black.
void ResetScreen(Screen& screen);
void SetWindow(Screen& screen, int left, int top, int right, int bottom);
void SetTextColour(Screen& screen, int foreground);
void SetBackgroundColour(Screen& screen, int background);
// Fills the window with blanks in the current colours; cursor to its top left.
void ClearWindow(Screen& screen);
// Cursor position relative to the window, 1-based.
int CursorColumnInWindow(const Screen& screen);
int CursorRowInWindow(const Screen& screen);
void MoveCursorInWindow(Screen& screen, int column, int row);
// Writes one byte at the cursor: 7 is the bell (returns true, nothing
// stored), 8 moves left (never past the window's edge), 10 line feed,
// 13 carriage return; every other byte is stored as a glyph. Wraps after
// the window's last column and scrolls inside the window.
bool PutByte(Screen& screen, uint8_t byte);
// Writes bytes from `bytes` (at most `count`) as PutByte would one by one,
// as long as they are neither a bell, a backspace, a line feed nor a
// carriage return and fit before the window's last column; returns how
// many it wrote (0 when the first is not such a byte or the cursor stands
// in the last column).
size_t PutPlainBytes(Screen& screen, const uint8_t* bytes, size_t count);
// The screen's text: rows 1 to 25 in UTF-8, trailing blanks removed, each
// ended by "\n", trailing empty rows left out.
std::string ScreenText(const Screen& screen);
// The same layout with each glyph written as `glyph_text[glyph]` (256
// entries): the whole screen, and one row (1-based) with its trailing
// blanks removed.
std::string ScreenTextWith(const Screen& screen, const std::string* glyph_text);
std::string RowTextWith(const Screen& screen, int row, const std::string* glyph_text);
// One row's text in UTF-8 without trimming (80 glyphs), 1-based row.
std::string RowText(const Screen& screen, int row);
