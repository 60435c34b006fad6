/*
 * Checks the mapping from code page 437 bytes to Unicode glyphs, control bytes included, and its
 * UTF-8 form.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, GlyphsOfControlBytesBoxCharactersAndLetters) {
  const std::pair<uint8_t, char32_t> cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x07, U'•'}, {0x08, U'◘'}, {0x0A, U'◙'}, {0x0D, U'♪'},
      {0x1B, U'←'}, {0x1F, U'▼'}, {' ', U' '},  {'A', U'A'},  {'~', U'~'},  {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x81, U'ü'}, {0x9E, U'₧'}, {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'},
      {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'}, {0xCD, U'═'}, {0xBA, U'║'}, {0xDB, U'█'},
      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, glyph] : cases)
    EXPECT_EQ(Cp437ToUnicode(byte), glyph) << "byte " << int(byte);
}

TEST(Cp437, EveryByteHasItsOwnPrintableGlyph) {
  std::set<char32_t> glyphs;
  // Starts at 1 because byte 0 shares the space glyph with byte 32.
  for (int b = 1; b < 256; ++b) {
    char32_t g = Cp437ToUnicode(static_cast<uint8_t>(b));
    // Rules out the control characters below 0x20, at 0x7F and from 0x80 to 0x9F.
    EXPECT_TRUE(g >= 0x20 && g != 0x7F && !(g >= 0x80 && g < 0xA0)) << "byte " << b;
    glyphs.insert(g);
  }
  EXPECT_EQ(glyphs.size(), 255u) << "two bytes share a glyph";
}

TEST(Cp437, EncodesGlyphsAsUtf8) {
  // The literal is split because the A would otherwise be read as another hex digit.
  EXPECT_EQ(Cp437StringToUtf8("\x01" "A\x81\xC9"), "☺Aü╔");
  EXPECT_EQ(Cp437ToUtf8(0xFF), "\xC2\xA0");
  EXPECT_EQ(Cp437StringToUtf8(""), "");
}

}  // namespace
