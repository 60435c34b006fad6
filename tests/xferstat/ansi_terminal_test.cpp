// -f ansi to a terminal: a control byte of host text (ESC, BEL, ...) is
// shown as its glyph, so no host text sends a sequence to the sysop's
// terminal, while the format's own colours stay sequences. To a file or a
// pipe the bytes are as stored.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "xferstat/formats.h"

namespace {

// Each piece of host text a caller could have typed.
const char* const kHostile[] = {
    "\x1b]52;c;ZWNobyBvd25lZA==\x07",  // a clipboard write
    "\x1b]0;owned\x07",                 // a window title
    "\x1b]8;;http://x/\x1b\\link",      // a hyperlink
    "\x1bP+q544e\x1b\\",                // a device control string
    "\x1b[2J\x1b[H",                    // clear the screen
    "\x9b" "2J",                         // an 8-bit CSI
};

std::string Written(bool terminal, const std::string& text) {
  std::string bytes;
  OutputStream out(AppendToString, &bytes);
  FormatContext context;
  context.out = &out;
  context.terminal = terminal;
  std::unique_ptr<ReportFormat> format = MakeFormat("ansi", context);
  Query query;
  format->Begin(query);
  AreaRef area{0, 0, "T" + text, "C:\\X\\" + text};
  format->AreaBegun(area);
  format->Entry(area, FileRow{"N" + text, "D" + text, 128, "U" + text});
  format->AreaEnded(area, AreaStatus::Ok, AreaTotals{1, 128});
  format->UploaderRanked(UploaderRow{1, "U" + text, 1, 128, 1});
  format->AreaListed(AreaRow{area, AreaStatus::Ok, 1, 1, 128, 1});
  format->DupeFound(DupeGroup{"N" + text, {DupePlace{area, "U" + text, 128}}});
  format->ProblemArea(area, AreaStatus::Missing);
  format->End(Summary{1, 128, 1});
  out.Flush();
  return bytes;
}

TEST(AnsiToATerminal, HostControlBytesAreGlyphsAndOwnColoursStay) {
  for (const char* text : kHostile) {
    const std::string shown = Written(true, text);
    // Every ESC left is one of the format's colours.
    const std::string without_colours = std::regex_replace(shown, std::regex("\x1b\\[[0-9;]*m"), "");
    EXPECT_EQ(without_colours.find('\x1b'), std::string::npos) << shown;
    EXPECT_EQ(without_colours.find('\x07'), std::string::npos) << shown;
    EXPECT_EQ(without_colours.find('\x9b'), std::string::npos) << shown;
    EXPECT_NE(shown.find("\x1b[1;33m"), std::string::npos) << "the colours are gone";
    // ESC as its glyph, in the file name and the description alike.
    const std::string glyph_esc = "\xe2\x86\x90";  // U+2190
    if (text[0] == '\x1b') {
      EXPECT_NE(shown.find("N" + glyph_esc), std::string::npos) << shown;
      EXPECT_NE(shown.find("D" + glyph_esc), std::string::npos) << shown;
    }
    // To a file the host's bytes are written as they are.
    EXPECT_NE(Written(false, text).find(std::string("D") + text), std::string::npos);
  }
}

}  // namespace
