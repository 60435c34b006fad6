/*
 * Hands an encoding's glyph table to the screen model, which does the layout and trimming, so
 * texts in different encodings differ only in how each glyph is written.
 */
#include "terminal/screen_text.h"

#include "platform/standard_io.h"

std::string RowTextIn(const Screen& screen, int row, const GlyphEncoding& encoding) {
  return RowTextWith(screen, row, encoding.text);
}

std::string ScreenTextIn(const Screen& screen, const GlyphEncoding& encoding) {
  return ScreenTextWith(screen, encoding.text);
}

int WriteFinalScreenText(const Screen& screen) {
  const std::string text = StandardOutputIsTerminal() ? ScreenTextIn(screen, TerminalGlyphs()) : ScreenText(screen);
  return WriteStandardOutput(text.data(), text.size());
}
