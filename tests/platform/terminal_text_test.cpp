/*
 * Checks how a screen holding code page 437 glyphs turns into text for a locale. Each locale test
 * gets an encoding from GlyphsForLocale, renders the same small framed screen with it and compares
 * whole strings. UTF-8 keeps the glyphs, the C locale swaps them for ASCII, and Latin-1 keeps only
 * the characters it has.
 */
#include "terminal/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/screen.h"
#include "tests/support/private_locale.h"

namespace {

// A screen with the title panel's frame characters, a host byte 0xBE (╛,
// whose UTF-8 form ends in 0x9B, an 8-bit CSI) and a Latin-1 letter.
Screen FramedScreen() {
  Screen s;
  for (uint8_t b : std::string("\xc9\xcd\xcd\xbb")) PutByte(s, b);
  PutByte(s, '\r');
  PutByte(s, '\n');
  // The literal is split after \xba because the hex escape would otherwise swallow the C, a and f
  // that follow as further digits.
  for (uint8_t b : std::string("\xba" "Caf\x82 \xbe\xb0\x01\xba")) PutByte(s, b);
  return s;
}

bool HasC1OrControl(const std::string& text) {
  // The test is per byte, so it suits single-byte text only: a UTF-8 continuation byte from 0x80
  // to 0x9F would count as C1.
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0)) return true;
  return false;
}

TEST(TerminalText, Utf8LocaleKeepsTheGlyphs) {
  GlyphEncoding utf8 = GlyphsForLocale("C.UTF-8");
  EXPECT_TRUE(utf8.utf8);
  EXPECT_EQ(ScreenTextIn(FramedScreen(), utf8), ScreenText(FramedScreen()));
  EXPECT_EQ(ScreenText(FramedScreen()), "╔══╗\n║Café ╛░☺║\n");
}

TEST(TerminalText, AsciiLocaleUsesStandIns) {
  GlyphEncoding ascii = GlyphsForLocale("C");
  EXPECT_FALSE(ascii.utf8);
  std::string text = ScreenTextIn(FramedScreen(), ascii);
  EXPECT_EQ(text, "+==+\n|Caf? +#?|\n");
  EXPECT_FALSE(HasC1OrControl(text));
}

TEST(TerminalText, Latin1LocaleShowsWhatItHasAndNoC1Byte) {
  std::string locale = PrivateLatin1Locale();
  ASSERT_FALSE(locale.empty()) << "localedef could not build a Latin-1 locale";
  GlyphEncoding latin1 = GlyphsForLocale(locale.c_str());
  EXPECT_FALSE(latin1.utf8);
  EXPECT_EQ(ScreenTextIn(FramedScreen(), latin1), "+==+\n|Caf\xe9 +#?|\n");
  EXPECT_EQ(latin1.text[0xF8], "\xb0");  // the degree sign Latin-1 has
  EXPECT_TRUE(latin1.exact[0xF8]);
  // The whole table is checked because the sample screen uses only a few glyphs.
  for (int b = 0; b < 256; ++b)
    EXPECT_FALSE(HasC1OrControl(latin1.text[b])) << "glyph " << b << " written as a control byte";
}

TEST(TerminalText, StandInsOfTheFrameAndShades) {
  const std::pair<uint8_t, char> cases[] = {
      {0xC9, '+'}, {0xCD, '='}, {0xC4, '-'}, {0xBA, '|'}, {0xB3, '|'}, {0xC5, '+'},
      {0xB1, '#'}, {0xDB, '#'}, {0x01, '?'}, {0x00, ' '}, {'A', 'A'},  {0x82, '?'},
  };
  for (const auto& [glyph, stand_in] : cases) EXPECT_EQ(AsciiStandIn(glyph), stand_in) << int(glyph);
}

}  // namespace
