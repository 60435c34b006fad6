#include "xferstat/html_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlNumbers, ThousandsSeparators) {
  const std::pair<uint64_t, std::string> cases[] = {
      {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"},
      {1234567, "1,234,567"}, {18446744073709551615ull, "18,446,744,073,709,551,615"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(WithThousands(in), out) << in;
}

TEST(HtmlNumbers, SizesInBinaryUnits) {
  const std::pair<uint64_t, std::string> cases[] = {
      {0, "0 B"},
      {128, "128 B"},
      {1023, "1,023 B"},
      {1024, "1 KB"},
      {1536, "1.5 KB"},
      {1075, "1 KB"},                  // 1.05 KB rounds to 1.0, shown without the tenth
      {10188, "9.9 KB"},
      {10189, "10 KB"},                // 9.95 rounds up to ten: whole units from there
      {1023 * 1024, "1,023 KB"},
      {1024 * 1024 - 1, "1 MB"},       // would be 1,024 KB
      {3 * 1048576 + 314573, "3.3 MB"},
      {65535ull * 128, "8 MB"},        // the largest single entry
      {5ull << 30, "5 GB"},
      {8192ull << 30, "8,192 GB"},     // GB is the largest unit
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FormatSize(in), out) << in;
}

TEST(HtmlNumbers, CountWithSingularForOne) {
  EXPECT_EQ(CountWithNoun(1, "file", "files"), "1 file");
  EXPECT_EQ(CountWithNoun(0, "file", "files"), "0 files");
  EXPECT_EQ(CountWithNoun(2500, "file", "files"), "2,500 files");
}

}  // namespace
