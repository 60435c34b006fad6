#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

Text Blanks(size_t n) { return Text(n, ' '); }

struct ParseCase {
  Text text;
  int32_t value;
};

TEST(ParseNumber, ConvertsAsMuchAsFormsANumber) {
  const ParseCase cases[] = {
      {"123", 123},
      {"  56", 56},
      {"12x", 12},
      {"12 34", 12},
      {"12 ", 12},
      {"5-", 5},
      {"1$", 1},
      {"007", 7},
      {"05", 5},
      {"+5", 5},
      {" -7", -7},
      {"-0", 0},
      // Nothing left to convert.
      {"abc", -1},
      {"x5", -1},
      {"", -1},
      {"\t5", -1},  // a tab is not a blank
      // Text is left, but no digit was read: the failed conversion's 0.
      {"   ", 0},
      {"-", 0},
      {"+", 0},
      {"$", 0},
      {"  $", 0},
      {"$$", 0},
      {"$G", 0},
      {"- 5", 0},
      {"--5", 0},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(ParseNumber, DecimalOverflowCutsBeforeTheDigitThatOverflows) {
  const ParseCase cases[] = {
      {"2147483647", 2147483647},
      {"-2147483647", -2147483647},
      {"2147483648", 214748364},
      {"-2147483648", -214748364},
      {"99999999999", 999999999},  // eleven 9s: the tenth digit overflows
      {"0000000000002147483647", 2147483647},
      {"21474836470", 2147483647},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << "\"" << c.text << "\"";
}

TEST(ParseNumber, HexadecimalAfterDollarIsTheThirtyTwoBitPattern) {
  const ParseCase cases[] = {
      {"$1F", 31},
      {"$1f", 31},
      {"$1G", 1},
      {"  $10", 16},
      {"-$10", -16},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"$0FFFFFFFF", -1},         // a leading zero takes no room
      {"$100000000", 268435456},  // the ninth digit does not fit
  };
  for (const ParseCase& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << "\"" << c.text << "\"";
}

struct CentreCase {
  Text text;
  int width;
  Text expected;
};

TEST(CentreText, ExtraBlankOfAnOddShareGoesAtTheEnd) {
  const Text thirty(30, 'T');
  const Text seventy_six(76, 'S');
  const Text seventy_seven(77, 'E');
  const Text heading(20, 'H');
  const CentreCase cases[] = {
      {"", 77, Blanks(77)},
      {thirty, 77, Blanks(23) + thirty + Blanks(24)},
      {seventy_six, 77, seventy_six + " "},
      {seventy_seven, 77, seventy_seven},
      {heading, 77, Blanks(28) + heading + Blanks(29)},
      {"ab", 5, " ab  "},
      {"ab", 6, "  ab  "},
      {"", 1, " "},
      {"", 0, ""},
      {"ab", 300, Blanks(149) + "ab" + Blanks(104)},  // cut to 255
      {Text(300, 'W'), 77, Text(300, 'W')},
  };
  for (const CentreCase& c : cases) {
    Text result = CentreText(c.text, c.width);
    EXPECT_EQ(result, c.expected) << "\"" << c.text << "\" in " << c.width;
    // Appended in place: the same bytes after what was there.
    Text appended = "before";
    AppendCentred(appended, c.text, c.width);
    EXPECT_EQ(appended, "before" + c.expected) << "\"" << c.text << "\" in " << c.width;
  }
}

struct TextCase {
  Text input;
  Text expected;
};

TEST(CapitaliseName, LowersEveryCapitalThatDoesNotBeginAWord) {
  const TextCase cases[] = {
      {"JOHN DOE", "John Doe"},
      {"JOHN O'HARA-SMITH", "John O'Hara-Smith"},
      {"JOHN_DOE", "John_doe"},  // _ is a word character
      {"R2D2", "R2D2"},          // a digit starts a word
      {"@BOB", "@Bob"},          // so does @
      {"MCDONALD", "Mcdonald"},
      {"john doe", "john doe"},  // lower case is never raised
      {"[AB", "[ab"},
      {"\x8E" "BC", "\x8E" "bc"},  // code page 437 letters are word characters
      {"A", "A"},
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(CapitaliseName(c.input), c.expected) << c.input;
}

TEST(StripColourCodes, RemovesEachCodeWithItsPartnerFromTheFirst39Characters) {
  const Text fifty(50, 'a');
  const Text thirty_eight(38, 'b');
  const Text thirty_seven(37, 'c');
  const TextCase cases[] = {
      {fifty, fifty.substr(0, 39)},
      {"\x03" "1Games", "Games"},
      {"Gr\x03" "4eat", "Great"},
      {"\x03" "1A\x03" "2B", "AB"},
      {"\x03\x03X", "X"},  // a code right after a code is its partner
      {"A\x03", "A"},      // a code in the last position goes alone
      {"\x03", ""},
      {"", ""},
      {thirty_eight + "\x03" "XYZ", thirty_eight},
      // The cut comes first, so the result is shorter than 39.
      {thirty_seven + "\x03" "1ZZZ", thirty_seven},
      {"no codes", "no codes"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(StripColourCodes(c.input), c.expected) << c.input;
}

struct PadCase {
  Text text;
  int width;
  bool in_front;
  Text expected;
};

TEST(PadText, AddsBlanksUpToTheWidthAndNeverCuts) {
  const PadCase cases[] = {
      {"123456789", 7, true, "123456789"},
      {"1024", 7, true, "   1024"},
      {"1024", 7, false, "1024   "},
      {"", 3, true, "   "},
      {"", 3, false, "   "},
      {"0", 10, true, "         0"},
      {"abc", 3, true, "abc"},
      {"abc", 0, false, "abc"},
      {"abc", -5, true, "abc"},
  };
  for (const PadCase& c : cases)
    EXPECT_EQ(PadText(c.text, c.width, c.in_front), c.expected)
        << "\"" << c.text << "\" to " << c.width << (c.in_front ? " in front" : " at the end");
}

TEST(UpperCase, RaisesOnlyAsciiLetters) {
  const TextCase cases[] = {
      {"c:\\bbs", "C:\\BBS"},
      {"Mixed 123 z", "MIXED 123 Z"},
      {"\x81\x82\xA4", "\x81\x82\xA4"},  // code page 437 lower-case letters stay
      {"`{}~@[", "`{}~@["},              // neighbours of a-z and A-Z
      {"", ""},
  };
  for (const TextCase& c : cases) EXPECT_EQ(UpperCase(c.input), c.expected) << c.input;
}

TEST(Trim, RemovesBlanksOnlyFromItsOwnSide) {
  struct TrimCase {
    Text input;
    Text left;
    Text right;
  };
  const TrimCase cases[] = {
      {"", "", ""},
      {"    ", "", ""},
      {"  a b  ", "a b  ", "  a b"},
      {"\tX ", "\tX ", "\tX"},  // a tab is not a blank
      {"X\t", "X\t", "X\t"},
      {"word", "word", "word"},
  };
  for (const TrimCase& c : cases) {
    EXPECT_EQ(TrimLeft(c.input), c.left) << "\"" << c.input << "\"";
    EXPECT_EQ(TrimRight(c.input), c.right) << "\"" << c.input << "\"";
  }
}

TEST(NumberToText, DecimalWithoutBlanksOrGrouping) {
  const std::pair<int64_t, Text> cases[] = {
      {0, "0"},
      {-42, "-42"},
      {8388480, "8388480"},
      {2147483647, "2147483647"},
      {-2147483648LL, "-2147483648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberToText(value), text);
}

}  // namespace
