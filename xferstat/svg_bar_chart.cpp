#include "xferstat/svg_bar_chart.h"

#include <algorithm>
#include <cmath>

#include "xferstat/html_escape.h"
#include "xferstat/html_numbers.h"

namespace {

// The bars span this share of the width; the rest holds the figure after the
// longest bar.
constexpr int kBarSpanPercent = 76;

struct Geometry {
  int row;          // height of one bar's band
  int label_y;      // baseline of the label, from the top of the band
  int bar_y;        // top of the bar
  int bar_height;
  int figure_y;     // baseline of the figure after the bar
  const char* css;  // class of the <svg>
};

constexpr Geometry kFull = {36, 13, 18, 13, 29, "chart"};
constexpr Geometry kCompact = {28, 12, 15, 7, 22, "chart compact"};
constexpr int kTop = 4;
constexpr int kAxisLabelGap = 15;  // from the axis line to the baseline of its labels
constexpr int kBottom = 6;

// A share of the bar span as an SVG percentage with two decimals ("38.25%"),
// written without the C library so no locale can change the decimal point.
std::string Percent(double value, double maximum) {
  double share = maximum > 0 ? value / maximum : 0;
  share = std::clamp(share, 0.0, 1.0);
  auto hundredths = static_cast<long long>(std::llround(share * kBarSpanPercent * 100));
  std::string fraction = std::to_string(hundredths % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  return std::to_string(hundredths / 100) + "." + fraction + "%";
}

std::string Figure(const ChartBar& bar, ChartUnit unit) {
  if (!bar.value_text.empty()) return bar.value_text;
  return unit == ChartUnit::kBytes ? FormatSize(bar.value) : WithThousands(bar.value);
}

// A byte that begins a UTF-8 character (any but a continuation byte).
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

std::string ExactFigure(uint64_t value, ChartUnit unit) {
  return unit == ChartUnit::kBytes ? CountWithNoun(value, "byte", "bytes") : WithThousands(value);
}

}  // namespace

namespace {

// Bars [first, first + count) of `chart`, on an axis to `largest`; `label`
// names the chart in the aria-label and the <title>.
std::string DrawBars(const BarChart& chart, const std::string& id, const std::string& label, size_t first,
                     size_t count, uint64_t largest) {
  const Geometry& g = chart.compact ? kCompact : kFull;
  const ChartAxis axis = MakeChartAxis(largest, chart.unit);
  const int axis_y = kTop + static_cast<int>(count) * g.row + 2;
  const int height = axis_y + kAxisLabelGap + kBottom;

  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" + std::string(g.css) + "\" id=\"" + id +
         "\" width=\"100%\" height=\"" + std::to_string(height) + "\" role=\"img\" aria-label=\"";
  AppendEscapedHtml(svg, label + ": a bar chart of " + CountWithNoun(count, "bar", "bars") +
                             "; the table that follows holds the same figures");
  svg += "\">\n<title>";
  AppendEscapedHtml(svg, label);
  svg += "</title>\n";

  // Grid lines and the axis, under the bars.
  for (const AxisTick& tick : axis.ticks) {
    const std::string x = Percent(tick.value, axis.maximum);
    svg += "<line class=\"grid\" x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + std::to_string(kTop) +
           "\" y2=\"" + std::to_string(axis_y) + "\"/>\n";
  }
  svg += "<line class=\"axis\" x1=\"0\" x2=\"" + Percent(axis.maximum, axis.maximum) + "\" y1=\"" +
         std::to_string(axis_y) + "\" y2=\"" + std::to_string(axis_y) + "\"/>\n";
  for (size_t i = 0; i < axis.ticks.size(); ++i) {
    const AxisTick& tick = axis.ticks[i];
    svg += "<text class=\"tick\" x=\"" + Percent(tick.value, axis.maximum) + "\" y=\"" +
           std::to_string(axis_y + kAxisLabelGap) + "\" text-anchor=\"" +
           (i == 0 ? "start" : "middle") + "\">";
    AppendEscapedHtml(svg, tick.label);
    svg += "</text>\n";
  }

  for (size_t i = 0; i < count; ++i) {
    const ChartBar& bar = chart.bars[first + i];
    const int top = kTop + static_cast<int>(i) * g.row;
    const std::string width = Percent(static_cast<double>(bar.value), axis.maximum);
    // A mark is the program's own word, but it is escaped all the same.
    std::string mark_class;
    if (!bar.mark.empty()) {
      mark_class = " marked ";
      AppendEscapedHtml(mark_class, bar.mark);
    }
    svg += "<text class=\"label" + mark_class + "\" x=\"0\" y=\"" + std::to_string(top + g.label_y) + "\">";
    AppendEscapedHtml(svg, ShortChartLabel(bar.label) + bar.note);
    svg += "</text>\n<rect class=\"bar" + mark_class + "\" x=\"0\" y=\"" + std::to_string(top + g.bar_y) +
           "\" width=\"" + width + "\" height=\"" + std::to_string(g.bar_height) + "\"><title>";
    AppendEscapedHtml(svg, bar.label + bar.note + ": " + ExactFigure(bar.value, chart.unit));
    svg += "</title></rect>\n<text class=\"figure\" x=\"" + width + "\" dx=\"6\" y=\"" +
           std::to_string(top + g.figure_y) + "\">";
    AppendEscapedHtml(svg, Figure(bar, chart.unit));
    svg += "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

uint64_t LargestValue(const std::vector<ChartBar>& bars) {
  uint64_t largest = 0;
  for (const ChartBar& bar : bars) largest = std::max(largest, bar.value);
  return largest;
}

}  // namespace

std::string DrawBarChart(const BarChart& chart) {
  return DrawBars(chart, chart.id, chart.title, 0, chart.bars.size(), LargestValue(chart.bars));
}

std::string DrawBarChartPieces(const BarChart& chart) {
  const size_t n = chart.bars.size();
  if (n <= kChartBarsPerPiece) return DrawBarChart(chart);
  const uint64_t largest = LargestValue(chart.bars);
  std::string svg;
  for (size_t first = 0, piece = 1; first < n; first += kChartBarsPerPiece, ++piece) {
    const size_t count = std::min(kChartBarsPerPiece, n - first);
    const std::string id = piece == 1 ? chart.id : chart.id + "-" + std::to_string(piece);
    const std::string label = chart.title + ", bars " + std::to_string(first + 1) + " to " +
                              std::to_string(first + count) + " of " + std::to_string(n);
    svg += DrawBars(chart, id, label, first, count, largest);
  }
  return svg;
}

std::string ShortChartLabel(const std::string& label) {
  size_t characters = 0, cut = 0;
  for (size_t i = 0; i < label.size(); ++i) {
    if (!StartsCharacter(label[i])) continue;
    if (characters == kChartLabelCharacters - 1) cut = i;
    if (++characters > kChartLabelCharacters) {
      while (cut > 0 && label[cut - 1] == ' ') --cut;
      return label.substr(0, cut) + "…";
    }
  }
  return label;
}

std::vector<ChartBar> FirstBars(std::vector<ChartBar> bars, size_t keep, ChartRest& rest) {
  rest = {};
  for (size_t i = keep; i < bars.size(); ++i) {
    ++rest.bars;
    rest.value += bars[i].value;
    if (bars[i].mark.empty()) continue;
    auto counted = std::find_if(rest.marks.begin(), rest.marks.end(),
                                [&](const auto& m) { return m.first == bars[i].mark; });
    if (counted == rest.marks.end())
      rest.marks.emplace_back(bars[i].mark, 1);
    else
      ++counted->second;
  }
  if (bars.size() > keep) bars.resize(keep);
  return bars;
}

std::vector<ChartBar> LargestBars(std::vector<ChartBar> bars, size_t keep, ChartRest& rest) {
  std::stable_sort(bars.begin(), bars.end(),
                   [](const ChartBar& a, const ChartBar& b) { return a.value > b.value; });
  return FirstBars(std::move(bars), keep, rest);
}

std::vector<ChartBar> LargestBarsWithRest(std::vector<ChartBar> bars, size_t keep,
                                          const std::string& rest_label) {
  std::stable_sort(bars.begin(), bars.end(),
                   [](const ChartBar& a, const ChartBar& b) { return a.value > b.value; });
  return FirstBarsWithRest(std::move(bars), keep, rest_label);
}

std::vector<ChartBar> FirstBarsWithRest(std::vector<ChartBar> bars, size_t keep,
                                        const std::string& rest_label) {
  if (bars.size() <= keep) return bars;
  ChartBar rest;
  rest.note = rest_label;  // the program's own text: never cut
  for (size_t i = keep; i < bars.size(); ++i) rest.value += bars[i].value;
  bars.resize(keep);
  bars.push_back(rest);
  return bars;
}
