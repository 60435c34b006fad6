// The description column: cleaning, the one split at a blank, the
// continuation line.

#include "report/description_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/report_output.h"
#include "tests/report/report_test_support.h"

namespace {

using namespace expected_report;

// `length` letters (a, b, c, ... cycling) with blanks at the 1-based positions.
std::string WithBlanksAt(size_t length, std::vector<size_t> blanks) {
  std::string s;
  for (size_t i = 0; i < length; ++i) s += static_cast<char>('a' + i % 26);
  for (size_t p : blanks) s[p - 1] = ' ';
  return s;
}

// Characters `from` to `to` of `s`, 1-based and inclusive.
std::string Chars(const std::string& s, size_t from, size_t to) { return s.substr(from - 1, to - from + 1); }

std::string OneLine(const std::string& text) { return kCyan + text + kReset + kCrLf; }
std::string TwoLines(const std::string& first, const std::string& rest, size_t indent = 20) {
  return OneLine(first) + Continuation(rest, indent);
}

class DescriptionWrap : public ReportTest {
 protected:
  std::string Wrap(const std::string& description, int16_t width = 56, int16_t indent = 20) {
    TextFile out;
    EXPECT_EQ(CreateTextFile(out, "OUT.TXT"), 0);
    WrapDescription(out, description, width, indent);
    EXPECT_EQ(FlushTextFile(out), 0);
    EXPECT_EQ(CloseTextFile(out), 0);
    return memory.FileBytes("OUT.TXT");
  }
};

struct WrapCase {
  const char* what;
  std::string description;
  std::string expected;
};

const std::string k70 = WithBlanksAt(70, {10, 30, 50, 60});
const std::string k60a = WithBlanksAt(60, {20, 57});
const std::string k60b = WithBlanksAt(60, {56});
const std::string k57 = WithBlanksAt(57, {2});
const std::string k56 = WithBlanksAt(56, {28});
const std::string k90 = WithBlanksAt(90, {40, 70, 80, 85});

const std::vector<WrapCase> kWorkedExamples = {
    {"40 characters fit", WithBlanksAt(40, {5}), OneLine(WithBlanksAt(40, {5}))},
    {"split at the last blank within the width", k70, TwoLines(Chars(k70, 1, 49), Chars(k70, 51, 70))},
    {"a blank after the width is not looked at", k60a, TwoLines(Chars(k60a, 1, 19), Chars(k60a, 21, 60))},
    {"a blank exactly at the width", k60b, TwoLines(Chars(k60b, 1, 55), Chars(k60b, 57, 60))},
    {"exactly the width fits", k56, OneLine(k56)},
    {"runs of blanks collapse to fit", Chars(k56, 1, 28) + "     " + Chars(k56, 29, 56),
     OneLine(k56)},
    {"stored text cut to 78 first", k90, TwoLines(Chars(k90, 1, 39), Chars(k90, 41, 69) + " " + Chars(k90, 71, 78))},
    {"only blank at position 2", k57, TwoLines(Chars(k57, 1, 1), Chars(k57, 3, 57))},
};

const std::vector<WrapCase> kCleaning = {
    {"empty", "", OneLine("")},
    {"blanks only", "      ", OneLine("")},
    {"leading, trailing and inner runs of blanks", "   Board    news  for the   month   ",
     OneLine("Board news for the month")},
    {"a tab is not a blank", "\tTabbed  text\t", OneLine("\tTabbed text\t")},
    {"blanks at the ends only", " Board news ", OneLine("Board news")},
    // Doubled blanks on each side of the eighth and the sixteenth character,
    // where the test compares eight characters at a time.
    {"a doubled blank astride eight characters", "abcdefg  hijklmn", OneLine("abcdefg hijklmn")},
    {"a doubled blank after eight characters", "abcdefgh  ijklmnopq", OneLine("abcdefgh ijklmnopq")},
    {"a doubled blank in the last characters", "abcdefghijklmnop  q", OneLine("abcdefghijklmnop q")},
    // The cut comes before the cleaning: text after the 78th character
    // never appears, even when the blanks leave room for it.
    {"cut before cleaning", Blanks(40) + WithBlanksAt(38, {}) + "LOST", OneLine(WithBlanksAt(38, {}))},
    {"code page 437 bytes pass through", "Caf\x82 \xb0\xb1\xb2", OneLine("Caf\x82 \xb0\xb1\xb2")},
};

// A first word longer than the column is cut at the width, the rest goes
// to the continuation line.
const std::vector<WrapCase> kLongWord = {
    {"one word of 60", WithBlanksAt(60, {}), TwoLines(Chars(WithBlanksAt(60, {}), 1, 56), Chars(WithBlanksAt(60, {}), 57, 60))},
    {"a word of 56 and a blank after it", WithBlanksAt(56, {}) + " tail", TwoLines(WithBlanksAt(56, {}), "tail")},
    {"a word of 65 and more words", WithBlanksAt(65, {}) + " and more",
     TwoLines(Chars(WithBlanksAt(65, {}), 1, 56), Chars(WithBlanksAt(65, {}), 57, 65) + " and more")},
};

// A doubled blank is found wherever it stands, in texts of every length
// around the eight and the sixteen characters compared at once; a text
// without one comes back as it is.
TEST(DescriptionCleaning, DoubledBlankAtEveryPlace) {
  for (size_t length = 2; length <= 50; ++length) {
    const std::string letters = WithBlanksAt(length, {});
    EXPECT_EQ(CleanDescription(letters), letters);
    for (size_t at = 2; at + 1 < length; ++at) {
      std::string text = letters;
      text[at - 1] = text[at] = ' ';
      const std::string expected = letters.substr(0, at - 1) + " " + letters.substr(at + 1);
      EXPECT_EQ(CleanDescription(text), expected) << "length " << length << ", blanks at " << at;
      text[at] = 'x';  // a single blank stays
      EXPECT_EQ(CleanDescription(text), text) << "length " << length << ", blank at " << at;
    }
  }
}

// In a record's field, with bytes after the text that may be read (blanks
// or letters, which must not count), the cleaning is the same as on the
// text alone, and a text with nothing to drop is still a part of the field:
// blanks at either end of every length, a doubled blank at every place, and
// every length of the field up to its room, past the 78 kept.
TEST(DescriptionCleaning, InARecordFieldAsOnItsOwn) {
  for (const char after : {' ', 'z'}) {
    for (size_t length = 0; length <= 81; ++length) {
      for (size_t ends = 0; ends < 4; ++ends) {
        for (size_t at = 0; at <= length; ++at) {  // at == length: no doubled blank
          std::string field(length, 'a');
          for (size_t i = 0; i < length; ++i) field[i] = static_cast<char>('a' + i % 26);
          for (size_t i = 0; i < ends && i < length; ++i) field[i] = field[length - 1 - i] = ' ';
          if (at + 1 < length) field[at] = field[at + 1] = ' ';
          const std::string record = field + std::string(100, after);
          const std::string_view text(record.data(), length);
          std::string alone_storage, field_storage;
          const std::string_view alone = CleanedDescription(text, &alone_storage);
          const std::string_view in_field = CleanedDescription(text, record.data() + record.size(), &field_storage);
          ASSERT_EQ(in_field, alone) << "length " << length << ", ends " << ends << ", at " << at << ", after " << after;
          ASSERT_EQ(in_field.data() == field_storage.data(), alone.data() == alone_storage.data())
              << "length " << length << ", ends " << ends << ", at " << at;
        }
      }
    }
  }
}

TEST_F(DescriptionWrap, WorkedExamples) {
  for (const WrapCase& c : kWorkedExamples) EXPECT_EQ(Wrap(c.description), c.expected) << c.what;
}

TEST_F(DescriptionWrap, Cleaning) {
  for (const WrapCase& c : kCleaning) EXPECT_EQ(Wrap(c.description), c.expected) << c.what;
}

TEST_F(DescriptionWrap, FirstWordLongerThanColumnIsCutAtWidth) {
  for (const WrapCase& c : kLongWord) EXPECT_EQ(Wrap(c.description), c.expected) << c.what;
}

TEST_F(DescriptionWrap, RestIsNotWrappedAgain) {
  // 78 characters with a blank only at 3: the continuation takes all 75.
  std::string d = WithBlanksAt(78, {3});
  EXPECT_EQ(Wrap(d), TwoLines(Chars(d, 1, 2), Chars(d, 4, 78)));
}

TEST_F(DescriptionWrap, WidthAndIndentAreThoseGiven) {
  EXPECT_EQ(Wrap("one two three", 8, 3), TwoLines("one two", "three", 3));
  EXPECT_EQ(Wrap("one two three", 8, 0), TwoLines("one two", "three", 0));
  EXPECT_EQ(Wrap("one two three", 8, -4), TwoLines("one two", "three", 0));
}

}  // namespace
