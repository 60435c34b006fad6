#include "xferstat/html_escape.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace {

TEST(HtmlEscape, MarkupAndReferencesBecomeText) {
  const std::pair<std::string, std::string> cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"&amp;", "&amp;amp;"},
      {"it's", "it&#39;s"},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeHtml(in), out) << in;
}

TEST(HtmlEscape, KeepsValidUtf8AndReplacesWhatIsNot) {
  const std::pair<std::string, std::string> cases[] = {
      {"☺⌂╔═╗ Ç ß", "☺⌂╔═╗ Ç ß"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},              // not a UTF-8 byte
      {"\xC3", "\xEF\xBF\xBD"},                        // cut sequence at the end
      {"\xC0\xBC", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong '<' is not a '<'
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"a\x01" "b\x1B[2J", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD[2J"},  // control characters
      {"\xC2\x85", "\xEF\xBF\xBD"},                    // a C1 control
      {"tab\tline\n", "tab\tline\n"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},        // four bytes
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeHtml(in), out);
}

// Every code page 437 glyph among the characters that carry meaning in HTML:
// what comes out holds no markup character, and every '&' starts one of the
// references the escaping writes.
TEST(HtmlEscape, NoMarkupCharacterSurvivesFromAnyGlyph) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const std::string out = EscapeHtml(Cp437StringToUtf8(bytes) + "<&>\"'");
  EXPECT_EQ(out.find_first_of("<>\"'"), std::string::npos);
  for (size_t at = out.find('&'); at != std::string::npos; at = out.find('&', at + 1)) {
    const std::string_view rest = std::string_view(out).substr(at);
    EXPECT_TRUE(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
                rest.starts_with("&quot;") || rest.starts_with("&#39;"))
        << rest.substr(0, 8);
  }
  EXPECT_NE(out.find("☺"), std::string::npos);
  EXPECT_NE(out.find("⌂"), std::string::npos);
}

}  // namespace
