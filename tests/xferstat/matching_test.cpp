// Shell patterns over host bytes, and names from the command line in code
// page 437.

#include <gtest/gtest.h>

#include <string>

#include "xferstat/argument_text.h"
#include "xferstat/glob_match.h"

namespace {

struct GlobCase {
  const char* pattern;
  const char* text;
  bool fold;
  bool matches;
};

TEST(GlobMatch, Table) {
  const GlobCase cases[] = {
      {"*", "", false, true},
      {"*", "ANYTHING", false, true},
      {"", "", false, true},
      {"", "A", false, false},
      {"A?C", "ABC", false, true},
      {"A?C", "AC", false, false},
      {"*.ZIP", "GAME.ZIP", false, true},
      {"*.ZIP", "GAME.ZIP.TXT", false, false},
      {"*.zip", "GAME.ZIP", true, true},
      {"*.zip", "GAME.ZIP", false, false},
      {"J*DOE", "JOHN DOE", false, true},
      {"J*DOE", "JOHN DOES", false, false},
      {"*A*B*C", "xxAyyBzzC", false, true},
      {"*A*B*C", "xxAyyCzzB", false, false},
      {"[ABC]X", "BX", false, true},
      {"[!ABC]X", "BX", false, false},
      {"[^ABC]X", "DX", false, true},
      {"[A-C]", "B", false, true},
      {"[A-C]", "D", false, false},
      {"[a-c]", "B", true, true},
      {"[]]", "]", false, true},
      {"[A-]", "-", false, true},
      {"[AB", "[AB", false, true},  // no closing bracket: a plain '['
      {"\\*", "\\X", false, true},  // a backslash is a plain byte
      {"\x82*", "\x82t\xe9", false, true},
      {"\x82", "\x90", true, false},  // only ASCII letters fold
      {"A*A*A*A*A*A*B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false, false},
  };
  for (const GlobCase& c : cases)
    EXPECT_EQ(GlobMatch(c.pattern, c.text, c.fold), c.matches) << c.pattern << " on " << c.text;
}

TEST(ArgumentText, Utf8BecomesCodePage437OrIsRefused) {
  Text out;
  ASSERT_TRUE(Utf8ToCp437("JOHN DOE", &out));
  EXPECT_EQ(out, "JOHN DOE");
  ASSERT_TRUE(Utf8ToCp437("Ren\xc3\xa9 \xe2\x98\xba \xe2\x95\x94", &out));  // é, smiley, double corner
  EXPECT_EQ(out, "Ren\x82 \x01 \xc9");
  EXPECT_FALSE(Utf8ToCp437("\xe2\x82\xac", &out));  // the euro sign
  EXPECT_FALSE(Utf8ToCp437("\xc3", &out));           // cut short
  EXPECT_FALSE(Utf8ToCp437("\xc0\xaf", &out));       // overlong
  EXPECT_FALSE(Utf8ToCp437("\xed\xa0\x80", &out));   // a surrogate
  EXPECT_FALSE(Utf8ToCp437(std::string("A\0B", 3), &out));
}

}  // namespace
