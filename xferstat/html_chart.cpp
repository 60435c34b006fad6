/*
 * Writes a bar chart as an HTML figure, with a closing sentence for the bars summed up in
 * ChartRest. ChartRestLine builds that sentence as plain text and AppendChartFigure escapes it, so
 * a caller must not escape it first.
 */
#include "xferstat/html_chart.h"

#include "xferstat/html_escape.h"
#include "xferstat/html_numbers.h"

std::string ChartRestLine(const ChartRest& rest, ChartUnit unit, const char* singular, const char* plural) {
  if (rest.bars == 0) return "";
  const bool one = rest.bars == 1;
  std::string line = one ? std::string("One more ") + singular : "The other " + WithThousands(rest.bars) + " " + plural;
  line += ": ";
  if (unit == ChartUnit::kBytes) {
    line += FormatSize(rest.value);
    if (rest.value >= 1024) line += " (" + CountWithNoun(rest.value, "byte", "bytes") + ")";
  } else {
    line += CountWithNoun(rest.value, "file", "files");
  }
  if (!one) line += " together";
  // Twelve bars with 340 files and marks A (2) and B (3) end in "340 files together; 2 of them A,
  // 3 B."; a single bar takes the labels without counts.
  for (size_t i = 0; i < rest.marks.size(); ++i) {
    if (one) {
      line += ", " + rest.marks[i].first;
      continue;
    }
    line += i == 0 ? "; " : ", ";
    line += WithThousands(rest.marks[i].second) + (i == 0 ? " of them " : " ") + rest.marks[i].first;
  }
  return line + ".";
}

void AppendChartFigure(std::string& out, const BarChart& chart, const std::string& rest_line) {
  if (chart.bars.empty()) return;
  out += "<figure>\n<figcaption>";
  AppendEscapedHtml(out, chart.title);
  out += "</figcaption>\n";
  // Appended unescaped because it is markup already, unlike the title and the rest line.
  out += DrawBarChartPieces(chart);
  if (!rest_line.empty()) {
    out += "<p class=\"chart-rest\">";
    AppendEscapedHtml(out, rest_line);
    out += "</p>\n";
  }
  out += "</figure>\n";
}
