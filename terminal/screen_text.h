#pragma once
// The screen model's text in a glyph encoding (terminal_text.h), and the
// final text a face writes when the run ends.

#include <string>

#include "platform/terminal_text.h"
#include "terminal/screen.h"

// One row (1-based) with trailing blanks removed, in `encoding`.
std::string RowTextIn(const Screen& screen, int row, const GlyphEncoding& encoding);
// Rows 1 to 25 as ScreenText lays them out, in `encoding`.
std::string ScreenTextIn(const Screen& screen, const GlyphEncoding& encoding);
// Writes the final text to standard output: in the terminal's encoding when
// it is a terminal, UTF-8 otherwise. Returns 0 or the DOS error of the write.
int WriteFinalScreenText(const Screen& screen);
