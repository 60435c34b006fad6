// Sizes right-aligned in their column, eight digits made at once: the
// same characters as std::to_chars after the padding blanks, for every
// number of digits, at widths around the eight the word holds.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "xferstat/decimal_digits.h"

namespace {

std::string Expected(int64_t value, size_t width) {
  char digits[24];
  const std::string text(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string Written(int64_t value, size_t width) {
  std::vector<char> room(64, '#');
  char* end = PutDecimalRight(room.data(), value, width);
  EXPECT_EQ(DecimalLength(value), Expected(value, 0).size()) << value;
  return std::string(room.data(), end);
}

TEST(DecimalDigits, AreWhatToCharsWritesAfterTheirBlanks) {
  std::vector<int64_t> values;
  for (int64_t v = 0; v < 200000; ++v) values.push_back(v);
  for (int64_t v = 200000; v < 1000000000; v += 99991) values.push_back(v);
  for (int64_t power = 10;; power *= 10) {
    for (const int64_t v : {power - 1, power, power + 1, -power, -(power - 1)}) values.push_back(v);
    if (power > std::numeric_limits<int64_t>::max() / 10) break;
  }
  values.push_back(65535 * 128);
  values.push_back(std::numeric_limits<int64_t>::max());
  values.push_back(std::numeric_limits<int64_t>::min());
  for (const size_t width : {0, 1, 6, 7, 8, 9, 21})
    for (const int64_t v : values) ASSERT_EQ(Written(v, width), Expected(v, width)) << v << " in " << width;
}

}  // namespace
