/*
 * Renders small tables and one page frame into strings and looks for exact pieces of markup. The
 * table helpers append to the caller's string in the order start, rows, end. The header and each
 * row take the same column list, so cells match columns by position. The page helpers return
 * strings, joined here around an empty body.
 */
#include "xferstat/html_table.h"

#include <gtest/gtest.h>

#include "xferstat/html_page.h"

namespace {

TEST(HtmlTable, CellsAreEscapedAndSizesKeepTheirExactBytes) {
  const std::vector<HtmlColumn> columns = {{"Uploader", false}, {"Files", true}, {"Bytes", true}};
  std::string out;
  AppendTableStart(out, "Top <uploaders>", columns);
  AppendTableRow(out, columns, {TextCell("<b>&amp;"), NumberCell(12345), SizeCell(1536)});
  AppendTableEnd(out);
  EXPECT_NE(out.find("<caption>Top &lt;uploaders&gt;</caption>"), std::string::npos);
  EXPECT_NE(out.find("<th scope=\"col\" class=\"num\">Files</th>"), std::string::npos);
  // The input already holds an entity, and its ampersand is escaped again, so a reader sees the
  // five characters &amp; as the host stored them.
  EXPECT_NE(out.find("<td data-label=\"Uploader\">&lt;b&gt;&amp;amp;</td>"), std::string::npos);
  EXPECT_NE(out.find("<td class=\"num\" data-label=\"Files\">12,345</td>"), std::string::npos);
  // 1536 / 1024 gives the rounded 1.5 KB, while the value attribute keeps the exact count.
  EXPECT_NE(out.find("<td class=\"num\" data-label=\"Bytes\"><data value=\"1536\">1.5 KB</data></td>"),
            std::string::npos);
  EXPECT_EQ(out.find("<b>"), std::string::npos);
}

// A path breaks between its names, never inside one: a break opportunity
// after each separator but the last byte, the host text still escaped.
TEST(HtmlTable, APathMayBreakOnlyAfterItsSeparators) {
  const std::vector<HtmlColumn> columns = {{"Listing", false}};
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\FILES\\UPLOADS.DIR", "C:\\<wbr>FILES\\<wbr>UPLOADS.DIR"},
      {"A/<I>\\", "A/<wbr>&lt;I&gt;\\"},
      {"README.TXT", "README.TXT"},
      {"", ""},
  };
  for (const auto& [path, html] : cases) {
    std::string out;
    AppendTableRow(out, columns, {PathCell(path)});
    EXPECT_EQ(out, std::string("<tr><td class=\"path\" data-label=\"Listing\">") + html + "</td></tr>\n") << path;
  }
}

TEST(HtmlPage, FrameHoldsThePolicyTheHeadingAndTheTimeMade) {
  const std::string page =
      PageStart({"Uploads <of> \"Board\"", "Uploaders: JOHN & JANE", "2026-12-23T21:30:05+01:00",
                 "12 files, 1.5 MB"}) +
      PageEnd();
  // Position 0 is required because a doctype must come before the other markup to take effect.
  EXPECT_EQ(page.find("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">"), 0u);
  EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'"), std::string::npos);
  EXPECT_NE(page.find("<title>Uploads &lt;of&gt; &quot;Board&quot;</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>Uploads &lt;of&gt; &quot;Board&quot;</h1>"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"query\">Uploaders: JOHN &amp; JANE</p>"), std::string::npos);
  EXPECT_NE(page.find("<time datetime=\"2026-12-23T21:30:05+01:00\">"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"totals\">12 files, 1.5 MB</p>"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.rfind("</html>\n"), std::string::npos);
}

}  // namespace
