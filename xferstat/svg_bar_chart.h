#pragma once
// Horizontal bar charts drawn as inline SVG for the web page.
//
// Each bar has its label on a line of its own and its figure just after the
// bar, so a long label never collides with a figure. Positions along the bars
// are percentages of the chart's width and text has a fixed pixel size: the
// chart fills any width, from a phone to a desktop, with readable text.

#include <cstdint>
#include <string>
#include <vector>

#include "xferstat/chart_axis.h"

struct ChartBar {
  std::string label;       // UTF-8, host text allowed: it is escaped when drawn
  uint64_t value = 0;      // files, or bytes
  std::string value_text;  // the figure after the bar; "" = the value in the chart's unit
};

struct BarChart {
  std::string id;     // unique within the page, letters, digits and '-' only
  std::string title;  // the chart's name, also its <title>
  ChartUnit unit = ChartUnit::kCount;
  bool compact = false;  // thin bars and smaller text, for a chart beside other content
  std::vector<ChartBar> bars;
};

// The <svg> element, with role="img", an aria-label naming the chart and the
// table that holds its figures, a <title>, light grid lines and a labelled
// value axis. Every bar is a <rect class="bar"> with a <title> of its exact figure.
std::string DrawBarChart(const BarChart& chart);

// The first `keep` bars as given and, when some are left over, one more bar
// `rest_label` holding the sum of the others.
std::vector<ChartBar> FirstBarsWithRest(std::vector<ChartBar> bars, size_t keep,
                                        const std::string& rest_label);
// The `keep` largest bars (ties in their given order), in descending order,
// and, when some are left over, one more bar `rest_label` holding their sum.
std::vector<ChartBar> LargestBarsWithRest(std::vector<ChartBar> bars, size_t keep,
                                          const std::string& rest_label);
