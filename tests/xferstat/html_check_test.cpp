#include "tests/support/html_check.h"

#include <gtest/gtest.h>

#include "xferstat/html_page.h"
#include "xferstat/html_table.h"
#include "xferstat/svg_bar_chart.h"

namespace {

const std::string kHostile = "<script>alert(1)</script> \"><img src=x onerror=alert(2)> &amp; 'q'";

// A page built from every block with hostile text in every place text goes.
std::string HostilePage() {
  std::string page = PageStart({kHostile, kHostile, kHostile, kHostile});
  const std::vector<HtmlColumn> columns = {{kHostile, false}, {"Size", true}};
  AppendTableStart(page, kHostile, columns);
  AppendTableRow(page, columns, {TextCell(kHostile), SizeCell(1536)});
  AppendTableEnd(page);
  page += DrawBarChart({"c", kHostile, ChartUnit::kBytes, false, {{kHostile, 5, kHostile}}});
  return page + PageEnd();
}

TEST(HtmlCheck, APageOfHostileTextIsClean) {
  std::string why;
  EXPECT_TRUE(HtmlPageIsClean(HostilePage(), &why)) << why;
}

TEST(HtmlCheck, FindsWhatEscapingWouldHaveStopped) {
  const std::string page = HostilePage();
  const std::string faults[] = {
      "<p>" + kHostile + "</p>",              // raw host text in content
      "<p>AT&T</p>",                          // a bare ampersand
      "<p>a > b</p>",
      "<p class=\"" + kHostile + "\"></p>",   // raw host text in an attribute
      "<td data-label=\"a&b\">",
      "<p onclick=\"x\">",
      "<p class=x>",
      "<a>link</a>",
      "<p",
      "<style>p{}</style><style>p{}<b></style>",
  };
  for (const std::string& fault : faults) {
    std::string why;
    EXPECT_FALSE(HtmlPageIsClean(page + fault, &why)) << fault;
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
