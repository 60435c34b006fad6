// PutJsonNumber against the standard library's digits, at every change in
// the number of digits and at the ends of the range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "xferstat/json_text.h"

namespace {

TEST(JsonNumber, DigitsAreTheStandardOnesAtEveryWidth) {
  std::vector<int64_t> values = {0, 1, 7, std::numeric_limits<int64_t>::max(), -1,
                                 std::numeric_limits<int64_t>::min(), 8388480};
  for (int64_t power = 10; power <= std::numeric_limits<int64_t>::max() / 10; power *= 10) {
    values.push_back(power - 1);
    values.push_back(power);
    values.push_back(power + 1);
  }
  values.push_back(1000000000000000000 - 1);
  values.push_back(1000000000000000000);
  for (int64_t value : values) {
    char out[32];
    std::fill(std::begin(out), std::end(out), 'x');
    char* end = PutJsonNumber(out, value);
    EXPECT_EQ(std::string(out, end), std::to_string(value));
    EXPECT_EQ(*end, 'x') << value;  // nothing written past the digits
  }
}

}  // namespace
