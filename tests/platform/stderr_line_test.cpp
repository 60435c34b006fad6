// Escaping what goes to standard error.

#include "platform/stderr_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EscapeControlCodes, ControlCodesAndBrokenUtf8AreWrittenOutAsHex) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"C:\\BBS\\FBOARDS.DAT", "C:\\BBS\\FBOARDS.DAT"},  // backslashes stay as they are
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\n\r\x7f", "\\x09\\x0a\\x0d\\x7f"},
      {"\x9b" "2J", "\\x9b2J"},                      // a lone C1 byte (CSI in Latin-1)
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},             // U+009B, CSI, in UTF-8
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},      // U+00A0 and é pass
      {"\xe2\x86\x90 \xf0\x9f\x98\x80", "\xe2\x86\x90 \xf0\x9f\x98\x80"},
      {"\xc3", "\\xc3"},                              // cut short
      {"\xc0\x9b", "\\xc0\\x9b"},                     // overlong
      {"\xe0\x82\x9b", "\\xe0\\x82\\x9b"},            // overlong, three bytes
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},            // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},   // above U+10FFFF
      {"\xe2\x86", "\\xe2\\x86"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlCodes(c.in), c.out) << c.in;
}

TEST(EscapeControlCodes, NoByteOfTheResultIsAControlCode) {
  std::string every;
  for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
  std::string escaped = EscapeControlCodes(every + every);
  for (unsigned char c : escaped) EXPECT_TRUE(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) << int(c);
}

}  // namespace
