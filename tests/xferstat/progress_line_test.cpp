// The progress line's text: the area being read as glyphs, areas done of
// all, entries read; nothing in it is a control byte.

#include <gtest/gtest.h>

#include "platform/terminal_text.h"
#include "xferstat/progress_line.h"

namespace {

TEST(ProgressLine, NamesTheAreaAndTheCountsInGlyphs) {
  AreaRef area{1, 2, "Games\x1b[2J\x07", "C:\\GAMES\\GAMES.DIR"};
  EXPECT_EQ(ProgressText(area, 3, 500, 12345, GlyphsForLocale("C.UTF-8")),
            "Reading Games\xe2\x86\x90[2J\xe2\x80\xa2 (3/500 areas, 12345 entries)");
}

// Under a locale that is not UTF-8 the glyphs are in its encoding with
// ASCII stand-ins: U+255B (UTF-8 E2 95 9B) would end in CSI there.
TEST(ProgressLine, HoldsNoC1ByteUnderAnEightBitLocale) {
  AreaRef area{0, 0, "Up\xbe" "2J\x1b\x9b", "C:\\UP\\UP.DIR"};
  EXPECT_EQ(ProgressText(area, 0, 7, 0, GlyphsForLocale("C")), "Reading Up+2J?? (0/7 areas, 0 entries)");
}

TEST(ProgressLine, OneEntryIsAnEntry) {
  AreaRef area{0, 0, "Up", "C:\\UP\\UP.DIR"};
  EXPECT_EQ(ProgressText(area, 1, 1, 1, GlyphsForLocale("C.UTF-8")), "Reading Up (1/1 areas, 1 entry)");
}

TEST(ProgressLine, KeepsToOneLineOfATerminal) {
  AreaRef area{127, 32767, std::string(39, '\xdb'), ""};
  std::string text = ProgressText(area, 99999, 99999, 99999999, GlyphsForLocale("C.UTF-8"));
  size_t glyphs = 0;
  for (unsigned char c : text) glyphs += (c & 0xC0) != 0x80 ? 1 : 0;
  EXPECT_LT(glyphs, 80u);
}

TEST(ProgressLine, DrawsNothingWhenNotEnabled) {
  ProgressLine line;  // as for a standard error that is not a terminal, or -q
  UpdateProgress(line, AreaRef{}, 0, 1);
  EXPECT_FALSE(line.shown);
}

}  // namespace
