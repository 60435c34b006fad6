/*
 * Draws the title panel and text windows on a test console and compares the resulting screen cells
 * with the expected bytes and colours. Each test makes a TestConsole before drawing and then reads
 * the shared TheScreen(), whose cells hold a glyph and an attribute. Rows and columns are counted
 * from 1 in the calls but from 0 in the cells. The centring of text is tested apart from the
 * screen, as a function from string to string.
 */
#include "console/screen_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "report/program_identity.h"
#include "tests/support/test_console.h"

namespace {

// Row `row` of the screen as code page 437 bytes, all 80 columns.
std::string RowBytes(int row) {
  std::string out;
  for (const Cell& cell : TheScreen().cells[row - 1]) out += static_cast<char>(cell.glyph);
  return out;
}

// Whether every cell of `row` has `attribute` (background << 4 | foreground).
bool RowHasAttribute(int row, uint8_t attribute) {
  // The first cell that differs settles it; 0x1F, for example, stands for background 1 and text
  // 15.
  for (const Cell& cell : TheScreen().cells[row - 1])
    if (cell.attribute != attribute) return false;
  return true;
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

void DrawNormalPanel() { DrawTitlePanel(ProgramTitle, ShortName, HostVersion, ReleaseDate, ProgramVersion); }

TEST(TitlePanel, NormalRunRowsExactly) {
  TestConsole console;
  DrawNormalPanel();
  EXPECT_EQ(RowBytes(1), "\xC9" + std::string(78, '\xCD') + "\xBB");
  // The parts between the borders add up to 78 columns: 6 + 2 + 13 + 9 + 3 + 25 + 20. A longer
  // version would have to take its room from the blanks behind it.
  EXPECT_EQ(RowBytes(2), "\xBA" + Blanks(6) + Blanks(2) + "XFERBY.EXE(c)" + " Version " + "1.0" +
                             Blanks(25) + Blanks(20) + "\xBA");
  EXPECT_EQ(RowBytes(3), "\xC7" + std::string(78, '\xC4') + "\xB6");
  // The title is 27 characters, which leaves 51 blanks; the odd one goes in front, giving 26 and
  // 25.
  EXPECT_EQ(RowBytes(4), "\xBA" + Blanks(26) + "Filecensus for Q.B.X. v2.6e" + Blanks(25) + "\xBA");
  std::string row5 = RowBytes(5);
  EXPECT_EQ(row5.front(), '\xBA');
  EXPECT_EQ(row5.back(), '\xBA');
  // Only the borders and the date are checked on this row, not the column at which the date
  // stands.
  EXPECT_NE(row5.find("11 July 93"), std::string::npos) << row5;
  EXPECT_EQ(RowBytes(6), "\xC8" + std::string(78, '\xCD') + "\xBC");
  EXPECT_EQ(TestConsole::Delays(), std::vector<int>{1000});
}

TEST(TitlePanel, UsageTitleCentredWithEighteenBlanksEachSide) {
  TestConsole console;
  DrawTitlePanel(std::string("Program Status for ") + ShortName, ShortName, HostVersion, ReleaseDate,
                 ProgramVersion);
  // This title has 42 characters, so the 36 blanks left of 78 divide evenly.
  EXPECT_EQ(RowBytes(4),
            "\xBA" + Blanks(18) + "Program Status for XFERBY for Q.B.X. v2.6e" + Blanks(18) + "\xBA");
}

TEST(TitlePanel, PanelBlueGapAndLastRowBlack) {
  TestConsole console;
  // Put there before drawing, so the checks on row 25 prove that the panel clears it and not just
  // that it was blank.
  TheScreen().cells[24][5] = Cell{'X', 0x4E};  // something left over on row 25
  DrawNormalPanel();
  for (int row = 1; row <= 6; ++row) EXPECT_TRUE(RowHasAttribute(row, 0x1F)) << "row " << row;
  EXPECT_TRUE(RowHasAttribute(7, 0x0F));
  EXPECT_TRUE(RowHasAttribute(25, 0x0F));
  EXPECT_EQ(RowBytes(25), Blanks(80));
}

TEST(TitlePanel, LowerCaseShortNameShownUpperCase) {
  TestConsole console;
  DrawTitlePanel(ProgramTitle, "xferby", HostVersion, ReleaseDate, ProgramVersion);
  // Position 7 is just past the border and six blanks; the 15 characters are two blanks and the 13
  // of the name with its ending.
  EXPECT_EQ(RowBytes(2).substr(7, 15), "  XFERBY.EXE(c)");
}

TEST(TitlePanel, LaterTextLandsOnRowTwentyFiveWhiteOnBlack) {
  TestConsole console;
  DrawNormalPanel();
  // Written without placing the cursor, so the text shows where the panel left it: column 1 of row
  // 25, in white on black.
  ConsoleWrite("after");
  EXPECT_EQ(RowBytes(25).substr(0, 5), "after");
  EXPECT_EQ(TheScreen().cells[24][0].attribute, 0x0F);
  EXPECT_EQ(RowBytes(7), Blanks(80));
}

struct CentreCase {
  const char* name;
  std::string text;
  // Blanks are added while the text is no longer than this, so a centred text ends up one
  // character wider than width.
  int16_t width;
  // Which side gets the first blank, and so the extra one when their number is odd.
  bool front_first;
  std::string expected;
};

class CentreAlternateCases : public testing::TestWithParam<CentreCase> {};

TEST_P(CentreAlternateCases, AddsBlanksAlternately) {
  const CentreCase& c = GetParam();
  EXPECT_EQ(CentreAlternate(c.text, c.width, c.front_first), c.expected);
}

// "abc" at width 5 takes three blanks to reach 6 characters: front, behind, front gives "  abc ",
// and starting behind gives " abc  ". A text of 77 at width 77 still gets one blank, while 78 gets
// none. Even an empty text at width 0 gets one, but a negative width adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CentreAlternateCases,
    testing::Values(
        CentreCase{"Exactly77GetsOneInFront", std::string(77, 'x'), 77, true, " " + std::string(77, 'x')},
        CentreCase{"Exactly78Unchanged", std::string(78, 'x'), 77, true, std::string(78, 'x')},
        CentreCase{"LongerUnchanged", std::string(90, 'x'), 77, false, std::string(90, 'x')},
        CentreCase{"OddFrontFirst", "abc", 5, true, "  abc "},
        CentreCase{"OddBehindFirst", "abc", 5, false, " abc  "},
        CentreCase{"EvenBehindFirstSameBothSides", "ab", 5, false, "  ab  "},
        CentreCase{"EvenFrontFirstSameBothSides", "ab", 5, true, "  ab  "},
        CentreCase{"EmptyTextWidthZero", "", 0, true, " "},
        CentreCase{"NegativeWidthUnchanged", "ab", -1, true, "ab"}),
    [](const testing::TestParamInfo<CentreCase>& info) { return std::string(info.param.name); });

TEST(CentreAlternate, KeepsAtMost255Characters) {
  Text wide = CentreAlternate(std::string(250, 'x'), 300, false);
  EXPECT_EQ(wide.size(), 255u);
  // Five blanks fill 250 characters up to 255, and by turns from behind only two of them would be
  // in front. The third blank expected here shows that the result is not simply cut off at that
  // point.
  EXPECT_EQ(wide.substr(0, 3), "   ");
}

TEST(TextArea, SetsColoursWindowAndClears) {
  TestConsole console;
  // Background 3, text 14, then the window from column 10, row 5 to column 20, row 6. The cells
  // checked are its first and last corner and one just outside on the left and below.
  SetTextArea(3, 14, 10, 5, 20, 6, true);
  EXPECT_EQ(TheScreen().cells[4][9].attribute, 0x3E);
  EXPECT_EQ(TheScreen().cells[5][19].attribute, 0x3E);
  EXPECT_EQ(TheScreen().cells[4][8].attribute, 0x07);  // outside the window
  EXPECT_EQ(TheScreen().cells[6][9].attribute, 0x07);
  ConsoleWrite("z");
  // Writing starts at the window's top left corner, which is column 10 of row 5 on the screen.
  EXPECT_EQ(TheScreen().cells[4][9].glyph, 'z');
}

TEST(TextArea, WithoutClearLeavesCells) {
  TestConsole console;
  TheScreen().cells[0][0] = Cell{'q', 0x07};
  SetTextArea(1, 15, 1, 1, 80, 25, false);
  EXPECT_EQ(TheScreen().cells[0][0].glyph, 'q');
  // The new colours, 1 and 15, hold for later writing even though the cells already there stay as
  // they were.
  EXPECT_EQ(TheScreen().attribute, 0x1F);
}

}  // namespace
