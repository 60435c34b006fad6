#pragma once
// The screen's text as it is written outside the live view: UTF-8 for a
// pipe or a file; for a terminal, the locale's encoding, with plain ASCII
// stand-ins (+ - = | # and ? for the rest) for glyphs the encoding lacks.
// Text for a terminal never holds a control code: no byte 0x80-0x9F,
// which an 8-bit terminal would take as a C1 control.

#include <cstdint>
#include <string>
#include <string_view>

// How each glyph is written to a terminal under one locale's encoding.
struct GlyphEncoding {
  bool utf8 = true;
  std::string text[256];   // the bytes written for each code page 437 glyph
  bool exact[256] = {};    // false where `text` is a stand-in
};

// The encoding of the locale the environment names (LC_ALL, LC_CTYPE,
// LANG), worked out once; the program's own locale is left alone.
const GlyphEncoding& TerminalGlyphs();
// The same for a named locale ("" is the environment's); for tests.
GlyphEncoding GlyphsForLocale(const char* locale_name);

// The ASCII stand-in of a glyph: box lines and corners as + - = |, shades
// and blocks as #, 0 as a blank, every other non-ASCII glyph as ?.
char AsciiStandIn(uint8_t glyph);

// Appends code page 437 bytes in `encoding`: the text of each one's glyph.
void AppendGlyphsIn(std::string& out, std::string_view cp437, const GlyphEncoding& encoding);
