/*
 * Runs the key reading, the one-key prompt and the line editor on scripted keys and checks what
 * they store, echo and leave unread. A TestConsole is made first with the keys as a string; the
 * code under test then takes keys from it, and the test reads back its output and whether keys
 * remain. Cursor shape, colours and cell contents are read from the shared TheScreen(), so they
 * must be checked after the call. Two tables hold the cases for the prompt and the editor, and
 * input that runs out during a prompt is expected to end the run with code 255.
 */
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/support/test_console.h"

namespace {

using std::string;

// n must not be negative: the cast would turn -1 into a huge length and the string constructor
// would throw.
string Blanks(int n) { return string(static_cast<size_t>(n), ' '); }
string Times(int n, const string& s) {
  string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// What erasing one character writes: step back, cover it with a blank, step back again. A
// backspace alone would leave the character on the screen.
const string kErase = "\b \b";

TEST(CharSets, BitMapsOfTheTwoSets) {
  // Code n is bit n mod 8 of byte n div 8.
  EXPECT_EQ(PrintableChars.bits[3], 0x00);
  EXPECT_EQ(PrintableChars.bits[4], 0xFF);   // 32-39
  // Byte 15 starts at code 120, so code 127 is its bit 7, which is clear in 0x7F.
  EXPECT_EQ(PrintableChars.bits[15], 0x7F);  // 120-126, not 127
  EXPECT_EQ(PrintableChars.bits[16], 0x00);
  EXPECT_EQ(DigitChars.bits[6], 0xFF);       // "0"-"7"
  // "8" is code 56, bit 0 of byte 7, and "9" is bit 1, which together make 0x03.
  EXPECT_EQ(DigitChars.bits[7], 0x03);       // "8", "9"
  // The counter is an int, since a uint8_t could never reach 256 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(InCharSet(PrintableChars, static_cast<uint8_t>(code)), code >= 32 && code <= 126) << code;
    EXPECT_EQ(InCharSet(DigitChars, static_cast<uint8_t>(code)), code >= '0' && code <= '9') << code;
  }
}

TEST(ReadKey, NoKeyIsZero) {
  TestConsole console;
  EXPECT_EQ(ReadKeyCode(), 0);
}

TEST(ReadKey, ExtendedKeyConsumedWhole) {
  // The length 2 is needed because "\0H" taken as a C string would end at its first byte. An
  // extended key arrives as 0 and a second code; one call must take both, or the H would be read
  // as a typed letter.
  TestConsole console(string("\0H", 2) + "a");
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_FALSE(console.KeysLeft());
}

TEST(ReadKey, ZeroAtEndOfInputIsZero) {
  // The 0 that begins an extended key with no second code behind it: the call must still return 0,
  // and so must the next.
  TestConsole console(string("\0", 1));
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_EQ(ReadKeyCode(), 0);
}

struct ChoiceCase {
  const char* name;
  string keys;
  char expected;
  // Typed after the keys the prompt should use up; they must still be unread when it returns.
  string keys_left;
};

class AskChoiceCases : public testing::TestWithParam<ChoiceCase> {};

TEST_P(AskChoiceCases, EchoesAcceptedKeyUpperCased) {
  const ChoiceCase& c = GetParam();
  TestConsole console(c.keys + c.keys_left);
  // A value outside the accepted keys, so the check on key cannot pass unless the prompt stored
  // something.
  char key = '?';
  AskChoice(key, "HN");
  EXPECT_EQ(key, c.expected);
  // The accepted key and a line end are the whole output, so an echo or beep for an ignored key
  // would fail here.
  EXPECT_EQ(console.Output(), string(1, c.expected) + "\r\n");
  EXPECT_EQ(TestConsole::Delays(), std::vector<int>{250});
  EXPECT_EQ(TheScreen().cursor_start, 14);  // hidden after the prompt
  EXPECT_EQ(TheScreen().cursor_end, 0);
  EXPECT_EQ(console.KeysLeft(), !c.keys_left.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AskChoiceCases,
    testing::Values(ChoiceCase{"LowerCaseH", "h", 'H', ""},
                    ChoiceCase{"UpperCaseN", "N", 'N', ""},
                    ChoiceCase{"OthersIgnoredWithoutEcho", "x1 \rh", 'H', ""},
                    ChoiceCase{"UpArrowIsNotH", string("\0H", 2) + "n", 'N', ""},
                    ChoiceCase{"StopsAtFirstAccepted", "n", 'N', "h"}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return string(info.param.name); });

// The x is not an accepted key, so the prompt goes on waiting and finds no more input. That counts
// as a break: "^C" is written and the run ends instead of looping for ever.
TEST(AskChoice, InputEndedWhileWaitingIsABreak) {
  TestConsole console("x");
  char key = 0;
  EXPECT_RUN_ENDS(255, AskChoice(key, "HN"));
  EXPECT_EQ(console.Output(), "^C\r\n");
}

struct EditCase {
  const char* name;
  string keys;
  int16_t max_length;
  bool digits;  // DigitChars, else PrintableChars
  bool keep_case;
  bool masked;
  bool draw_field;
  string expected;
  // Without the blanks, as the test puts max_length of them in front when draw_field is set.
  string written;  // after the drawn field's blanks, if any
};

class EditLineCases : public testing::TestWithParam<EditCase> {};

TEST_P(EditLineCases, StoresAndEchoes) {
  const EditCase& c = GetParam();
  TestConsole console(c.keys);
  // Old text in the buffer shows that the editor replaces it; the empty results in the table would
  // fail if it were kept or added to.
  Text buffer = "left over";
  // The 0 and 3 are the field's text and background colours, used when the field is drawn.
  EditLine(buffer, c.digits ? DigitChars : PrintableChars, c.max_length, 0, 3,
           c.keep_case ? TypedCase::AsTyped : TypedCase::Upper, c.masked ? Echo::Masked : Echo::Shown,
           c.draw_field ? Field::Drawn : Field::Plain);
  EXPECT_EQ(buffer, c.expected);
  string field = c.draw_field ? Blanks(c.max_length) : "";
  EXPECT_EQ(console.Output(), field + c.written);
  EXPECT_FALSE(console.KeysLeft());
}

// Keys past the limit are neither stored nor echoed, and erasing writes one kErase for each stored
// character: five for "abcde" and Ctrl-U. In "1a 2" only 1 and 2 are digits, so the result is "12"
// after three blanks. The literal "\x7f" "a" is split because a hex escape would otherwise take
// the a as another digit.
INSTANTIATE_TEST_SUITE_P(
    Table, EditLineCases,
    testing::Values(
        EditCase{"ThirtySeventhCharacterDropped", string(37, 'a') + "\r", 36, false, false, false, true,
                 string(36, 'A'), string(36, 'A') + "\r\n"},
        EditCase{"BackspaceAtStartWritesNothing", "\b\r", 36, false, false, false, true, "", "\r\n"},
        EditCase{"BackspaceRemovesLast", "ab\bc\r", 36, false, true, false, true, "ac",
                 "ab" + kErase + "c\r\n"},
        EditCase{"CtrlUAfterFiveErasesEach", "abcde\x15\r", 36, false, false, false, true, "",
                 "ABCDE" + Times(5, kErase) + "\r\n"},
        EditCase{"CtrlXErasesToo", "ab\x18z\r", 36, false, false, false, true, "Z",
                 "AB" + Times(2, kErase) + "Z\r\n"},
        EditCase{"CtrlNEndsInput", "ab\x0e", 36, false, false, false, true, "AB", "AB\r\n"},
        EditCase{"KeepCaseFalseUpperCases", "john doe\r", 36, false, false, false, true, "JOHN DOE",
                 "JOHN DOE\r\n"},
        EditCase{"KeepCaseTrueKeepsLetters", "John\r", 36, false, true, false, true, "John",
                 "John\r\n"},
        EditCase{"MaskedEchoesStars", "Ab1\r", 36, false, true, true, true, "Ab1", "***\r\n"},
        EditCase{"MaxLengthZeroDropsEverything", "abc\r", 0, false, false, false, true, "", "\r\n"},
        EditCase{"F1TypesNothing", string("\0;", 2) + "a\r", 36, false, false, false, true, "A",
                 "A\r\n"},
        EditCase{"DigitsIgnoreLettersAndBlanks", "1a 2\r", 3, true, false, false, true, "12",
                 "12\r\n"},
        EditCase{"OtherControlCodesIgnored", "\x01\x1b\x7f" "a\r", 36, false, false, false, false, "A",
                 "A\r\n"},
        EditCase{"LineFeedIsNotEnter", "a\nb\r", 36, false, false, false, false, "AB", "AB\r\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return string(info.param.name); });

TEST(EditLine, FieldDrawnInItsColoursThenWhiteOnBlack) {
  TestConsole console("ab\r");
  // The window's corner is column 3, row 11, counted from 1, while cells counts from 0; the field
  // therefore starts at cells[10][2].
  ConsoleWindow(3, 11, 80, 24);
  ConsoleTextColour(14);
  ConsoleBackground(2);
  Text buffer;
  EditLine(buffer, PrintableChars, 5, 0, 3, TypedCase::Upper, Echo::Shown, Field::Drawn);
  const Cell* row = TheScreen().cells[10];
  EXPECT_EQ(row[2].glyph, 'A');
  // 0x30 is background 3 in the high four bits and text 0 in the low four. The three columns after
  // AB carry it too, so the field shows its full width.
  for (int col = 2; col < 7; ++col) EXPECT_EQ(row[col].attribute, 0x30) << "column " << col + 1;
  EXPECT_EQ(row[7].attribute, 0x07);  // the field is 5 columns wide
  EXPECT_EQ(TheScreen().attribute, 0x0F);
  EXPECT_EQ(TheScreen().cursor_row, 12);  // the line end after the field
  // The line end goes to the window's left edge, column 3, not to column 1 of the screen.
  EXPECT_EQ(TheScreen().cursor_column, 3);
}

TEST(EditLine, WithoutFieldColoursStay) {
  TestConsole console("ab\r");
  ConsoleTextColour(14);
  ConsoleBackground(2);
  Text buffer;
  EditLine(buffer, PrintableChars, 5, 0, 3, TypedCase::Upper, Echo::Shown, Field::Plain);
  // 0x2E is the background 2 and text 14 set above; the colours 0 and 3 passed to the editor have
  // no effect on a plain field.
  EXPECT_EQ(TheScreen().attribute, 0x2E);
  EXPECT_EQ(TheScreen().cells[0][0].attribute, 0x2E);
}

TEST(EditLine, CursorShownWhileEditingHiddenAfter) {
  TestConsole console("a");  // no Enter: the run ends while the prompt waits
  Text buffer;
  EXPECT_RUN_ENDS(255, EditLine(buffer, PrintableChars, 5, 0, 3, TypedCase::Upper, Echo::Shown, Field::Drawn));
  EXPECT_EQ(TheScreen().cursor_start, 6);
  EXPECT_EQ(TheScreen().cursor_end, 7);
  EXPECT_EQ(console.Output(), Blanks(5) + "A^C\r\n");

  // Enter alone finishes the edit normally, and only then is the cursor hidden.
  TestConsole again("\r");
  EditLine(buffer, PrintableChars, 5, 0, 3, TypedCase::Upper, Echo::Shown, Field::Drawn);
  EXPECT_EQ(TheScreen().cursor_start, 14);
  EXPECT_EQ(TheScreen().cursor_end, 0);
}

TEST(Cursor, ShowAndHideShapes) {
  TestConsole console;
  HideCursor();
  // A start line below the end line, 14 against 0, is the shape that hides the cursor.
  EXPECT_EQ(TheScreen().cursor_start, 14);
  EXPECT_EQ(TheScreen().cursor_end, 0);
  ShowCursor();
  EXPECT_EQ(TheScreen().cursor_start, 6);
  EXPECT_EQ(TheScreen().cursor_end, 7);
}

}  // namespace
