#include "xferstat/svg_bar_chart.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The first group of every match of `pattern` in `svg`, in order.
std::vector<std::string> Captures(const std::string& svg, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

std::vector<std::string> BarWidths(const std::string& svg) {
  return Captures(svg, "<rect class=\"bar\"[^>]* width=\"([0-9.]+)%\"");
}

TEST(SvgBarChart, OneBarPerValueScaledToTheAxis) {
  BarChart chart;
  chart.id = "chart-files";
  chart.title = "Files per uploader";
  chart.bars = {{"JOHN DOE", 6, ""}, {"SYSOP", 3, ""}, {"NOBODY", 0, ""}};
  const std::string svg = DrawBarChart(chart);

  // The axis runs to 6 (ticks 0, 2, 4, 6); bars span 76% of the width.
  EXPECT_EQ(BarWidths(svg), (std::vector<std::string>{"76.00", "38.00", "0.00"}));
  EXPECT_EQ(Count(svg, "<rect class=\"bar\""), 3u);
  EXPECT_EQ(Count(svg, "<text class=\"tick\""), 4u);
  EXPECT_NE(svg.find("role=\"img\""), std::string::npos);
  EXPECT_NE(svg.find("aria-label=\"Files per uploader: a bar chart of 3 bars;"), std::string::npos);
  EXPECT_NE(svg.find("<title>Files per uploader</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>JOHN DOE: 6</title>"), std::string::npos);
  EXPECT_EQ(svg.find("<svg"), 0u);
  EXPECT_EQ(Count(svg, "<svg"), 1u);
}

TEST(SvgBarChart, SizesInUnitsAndExactBytesInTheBarTitle) {
  BarChart chart;
  chart.id = "chart-bytes";
  chart.title = "Bytes per area";
  chart.unit = ChartUnit::kBytes;
  chart.bars = {{"Games", 1572864, ""}, {"Text", 1920, ""}};
  const std::string svg = DrawBarChart(chart);
  EXPECT_NE(svg.find(">1.5 MB</text>"), std::string::npos);
  EXPECT_NE(svg.find(">1.9 KB</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>Games: 1,572,864 bytes</title>"), std::string::npos);
  EXPECT_NE(svg.find("text-anchor=\"middle\">0.5 MB</text>"), std::string::npos);  // an axis tick
}

TEST(SvgBarChart, HostLabelsCannotAddMarkup) {
  BarChart chart;
  chart.id = "c";
  chart.title = "Files per area";
  chart.bars = {{"<script>alert(1)</script>", 1, ""}, {"\"><img src=x onerror=alert(2)>", 2, "&amp;"}};
  const std::string svg = DrawBarChart(chart);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("<img"), std::string::npos);
  EXPECT_NE(svg.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(svg.find("&quot;&gt;&lt;img src=x onerror=alert(2)&gt;"), std::string::npos);
  EXPECT_NE(svg.find(">&amp;amp;</text>"), std::string::npos);
}

// The text of each bar's label line, in order.
std::vector<std::string> LabelLines(const std::string& svg) {
  return Captures(svg, "<text class=\"label\"[^>]*>([^<]*)</text>");
}

// A long label would run out of a phone's width: it is drawn cut with an
// ellipsis, and the bar's <title> keeps it whole; the note after it is
// never cut.
TEST(SvgBarChart, ALongLabelIsDrawnCutAndTitledWhole) {
  const std::string handle = "MMMMMMMMMMWWWWWWWWWW THE LONGEST HANDLE ON THE BOARD";
  BarChart chart;
  chart.id = "c";
  chart.title = "Files per uploader";
  chart.bars = {{handle, 3, ""},
                {"ABCDEFGHIJKLMNOPQRSTUVWX", 2, ""},  // 24 characters: whole
                {"Mega Archive Of Everything Ok", 1, "", " (group 0, area 0) · 241 KB"},
                {"╔═╗ ░▒▓ ☺☻ ╔═╗ ░▒▓ ☺☻☺ ╔═╗", 1, ""}};
  const std::string svg = DrawBarChart(chart);
  EXPECT_EQ(LabelLines(svg), (std::vector<std::string>{
                                 "MMMMMMMMMMWWWWWWWWWW TH…",
                                 "ABCDEFGHIJKLMNOPQRSTUVWX",
                                 "Mega Archive Of Everyth… (group 0, area 0) · 241 KB",
                                 "╔═╗ ░▒▓ ☺☻ ╔═╗ ░▒▓ ☺☻☺…",  // characters, not bytes; the blank before the cut dropped
                             }));
  EXPECT_NE(svg.find("<title>" + handle + ": 3</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>Mega Archive Of Everything Ok (group 0, area 0) · 241 KB: 1</title>"),
            std::string::npos);
}

TEST(SvgBarChart, LargestKeptInOrderAndTheRestSummed) {
  std::vector<ChartBar> bars;
  for (uint64_t v : {5, 9, 1, 9, 3, 7}) bars.push_back({"area " + std::to_string(v), v, ""});
  bars[3].label = "second nine";
  const auto kept = LargestBarsWithRest(bars, 3, "the other 3 areas");
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0].label, "area 9");
  EXPECT_EQ(kept[1].label, "second nine");  // a tie keeps the given order
  EXPECT_EQ(kept[2].value, 7u);
  EXPECT_EQ(kept[3].note, "the other 3 areas");
  EXPECT_EQ(kept[3].value, 5u + 1 + 3);

  EXPECT_EQ(LargestBarsWithRest(bars, 6, "rest").size(), 6u);  // nothing left over: no extra bar
}

// What a chart leaves out is counted, marks and all, for the line beneath it.
TEST(SvgBarChart, TheBarsLeftOutAreCountedWithTheirMarks) {
  std::vector<ChartBar> bars;
  const std::pair<uint64_t, const char*> given[] = {{5, ""}, {0, "missing"}, {9, ""}, {0, "skipped"}, {2, "missing"}};
  for (const auto& [value, mark] : given) bars.push_back({"b" + std::to_string(value), value, "", "", mark});
  ChartRest rest;
  const auto largest = LargestBars(bars, 2, rest);
  ASSERT_EQ(largest.size(), 2u);
  EXPECT_EQ(largest[0].value, 9u);
  EXPECT_EQ(largest[1].value, 5u);
  EXPECT_EQ(rest.bars, 3u);
  EXPECT_EQ(rest.value, 2u);
  EXPECT_EQ(rest.marks, (std::vector<std::pair<std::string, size_t>>{{"missing", 2}, {"skipped", 1}}));

  const auto first = FirstBars(bars, 5, rest);  // all kept: nothing left from the call before
  EXPECT_EQ(first.size(), 5u);
  EXPECT_EQ(rest.bars, 0u);
  EXPECT_TRUE(rest.marks.empty());
}

// A chart of more bars than a printed page holds is drawn in pieces: the
// bars in order, each piece with its own axis on the scale of the largest.
TEST(SvgBarChart, ManyBarsAreDrawnInPiecesOnOneScale) {
  BarChart chart{"chart-x", "Files", ChartUnit::kCount, false, {}};
  for (uint64_t i = 1; i <= kChartBarsPerPiece + 1; ++i) chart.bars.push_back({"bar " + std::to_string(i), i, ""});
  chart.bars.back().value = 100;
  const std::string svg = DrawBarChartPieces(chart);
  EXPECT_EQ(Count(svg, "<svg "), 2u);
  EXPECT_EQ(Captures(svg, "<svg [^>]* id=\"([^\"]*)\""), (std::vector<std::string>{"chart-x", "chart-x-2"}));
  EXPECT_EQ(Captures(svg, "<title>(Files[^<]*)</title>"),
            (std::vector<std::string>{"Files, bars 1 to 15 of 16", "Files, bars 16 to 16 of 16"}));
  const auto widths = BarWidths(svg);
  ASSERT_EQ(widths.size(), kChartBarsPerPiece + 1);
  EXPECT_EQ(widths[0], "0.76");    // 1 of 100, in the first piece too
  EXPECT_EQ(widths[15], "76.00");  // 100, the whole span
  EXPECT_EQ(Count(svg, "<line class=\"axis\""), 2u);

  chart.bars.resize(kChartBarsPerPiece);
  EXPECT_EQ(DrawBarChartPieces(chart), DrawBarChart(chart));  // one piece: one chart, as ever
}

// A marked bar carries its mark on the bar and on its label.
TEST(SvgBarChart, AMarkedBarAndItsLabelCarryTheMark) {
  const std::string svg =
      DrawBarChart({"c", "Areas", ChartUnit::kBytes, false, {{"Uploads", 0, "", " · skipped", "skipped"}, {"Games", 9, ""}}});
  EXPECT_EQ(Captures(svg, "<rect class=\"([^\"]*)\""), (std::vector<std::string>{"bar marked skipped", "bar"}));
  EXPECT_EQ(Captures(svg, "<text class=\"(label[^\"]*)\""), (std::vector<std::string>{"label marked skipped", "label"}));
  EXPECT_NE(svg.find(">Uploads · skipped</text>"), std::string::npos);
}

}  // namespace
