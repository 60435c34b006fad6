/*
 * Checks how DecodeUtf8Sequence classifies the start of a byte string: a valid character, a
 * malformed sequence, or one cut short where the bytes end. One table pairs input bytes with the
 * expected form and length, and one loop decodes each row and compares. Rows sit on both sides of
 * the limits, such as U+10FFFF accepted and the next value up rejected.
 */
#include "text/utf8_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SequenceCase {
  const char* what;
  std::string bytes;
  Utf8Form form;
  // Also checked for bad input: with "\xe2\x95" followed by A it is 2, so the A is not counted,
  // while the overlong "\xe0\x83\x87" counts all 3 bytes.
  size_t length;
  char32_t code_point;  // checked for a valid sequence only
};

TEST(Utf8Sequence, ValidFormsAndEveryWayToBreakThem) {
  const SequenceCase cases[] = {
      {"ASCII, the rest not looked at", "A\xff", Utf8Form::kValid, 1, U'A'},
      {"two bytes", "\xc3\xa9", Utf8Form::kValid, 2, U'é'},
      {"the first C1 control is valid UTF-8", "\xc2\x80", Utf8Form::kValid, 2, 0x80},
      {"three bytes", "\xe2\x95\x90", Utf8Form::kValid, 3, U'═'},
      {"the last before the surrogates", "\xed\x9f\xbf", Utf8Form::kValid, 3, 0xD7FF},
      {"four bytes, the last character", "\xf4\x8f\xbf\xbf", Utf8Form::kValid, 4, 0x10FFFF},
      {"a continuation byte alone", "\x80", Utf8Form::kMalformed, 1, 0},
      {"C0 and C1 begin only overlong forms", "\xc1\x81", Utf8Form::kMalformed, 1, 0},
      {"F5 begins only values above U+10FFFF", "\xf5\x80\x80\x80", Utf8Form::kMalformed, 1, 0},
      {"cut off by a byte that does not continue it", "\xe2\x95" "A", Utf8Form::kMalformed, 2, 0},
      {"overlong three bytes for a two-byte character", "\xe0\x83\x87", Utf8Form::kMalformed, 3, 0},
      {"overlong four bytes", "\xf0\x8f\xbf\xbf", Utf8Form::kMalformed, 4, 0},
      {"a surrogate", "\xed\xa0\x80", Utf8Form::kMalformed, 3, 0},
      {"above U+10FFFF", "\xf4\x90\x80\x80", Utf8Form::kMalformed, 4, 0},
      {"the bytes end inside it", "\xf0\x9f\x98", Utf8Form::kCutShort, 3, 0},
  };
  for (const SequenceCase& c : cases) {
    Utf8Sequence s = DecodeUtf8Sequence(c.bytes);
    EXPECT_EQ(s.form, c.form) << c.what;
    EXPECT_EQ(s.length, c.length) << c.what;
    if (c.form == Utf8Form::kValid) {
      EXPECT_EQ(s.code_point, c.code_point) << c.what;
    }
  }
}

}  // namespace
