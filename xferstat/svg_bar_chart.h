#pragma once
// Horizontal bar charts drawn as inline SVG for the web page.
//
// Each bar has its label on a line of its own and its figure just after the
// bar, so a long label never collides with a figure. A label longer than
// kChartLabelCharacters is drawn cut, with an ellipsis, so it fits a phone's
// width; the bar's <title> and the table beside the chart hold it whole.
// Positions along the bars
// are percentages of the chart's width and text has a fixed pixel size: the
// chart fills any width, from a phone to a desktop, with readable text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "xferstat/chart_axis.h"

// The characters of a label drawn in full; a longer one is drawn as its
// first kChartLabelCharacters - 1 characters and "…".
constexpr size_t kChartLabelCharacters = 24;

struct ChartBar {
  std::string label;       // UTF-8, host text allowed: it is escaped when drawn, and cut when long
  uint64_t value = 0;      // files, or bytes
  std::string value_text;  // the figure after the bar; "" = the value in the chart's unit
  std::string note = "";   // drawn after the label, never cut ("" = none)
  // What is wrong with what the bar stands for ("missing", "skipped", ...;
  // "" = nothing): the bar and its label carry it as a class of their own.
  std::string mark = "";
};

// The bars a chart leaves out, for the line of text beneath it: how many,
// their sum, and how many of them carry each mark (in the order first met).
struct ChartRest {
  size_t bars = 0;
  uint64_t value = 0;
  std::vector<std::pair<std::string, size_t>> marks;
};

// A printed page holds this many bars of a chart whole, with its caption,
// in portrait or landscape.
constexpr size_t kChartBarsPerPiece = 15;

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

// The chart as consecutive <svg> elements of at most kChartBarsPerPiece bars
// each, all on the scale of the largest bar, each with its own axis, so that
// print can keep every piece whole on a page and never lay one over what
// follows. The first piece has the chart's id, the next ones "<id>-2", ...;
// each is labelled with the bars it holds.
std::string DrawBarChartPieces(const BarChart& chart);

// `label` as a chart draws it: whole when it has at most
// kChartLabelCharacters characters, otherwise cut at a character's boundary,
// without the blanks before the cut, and "…" after it.
std::string ShortChartLabel(const std::string& label);

// The first `keep` bars as given; the others are summed up in `rest`.
std::vector<ChartBar> FirstBars(std::vector<ChartBar> bars, size_t keep, ChartRest& rest);
// The `keep` largest bars (ties in their given order), in descending order;
// the others are summed up in `rest`.
std::vector<ChartBar> LargestBars(std::vector<ChartBar> bars, size_t keep, ChartRest& rest);

// The first `keep` bars as given and, when some are left over, one more bar
// holding the sum of the others, with `rest_label` as its note.
std::vector<ChartBar> FirstBarsWithRest(std::vector<ChartBar> bars, size_t keep,
                                        const std::string& rest_label);
// The `keep` largest bars (ties in their given order), in descending order,
// and, when some are left over, one more bar noted `rest_label` holding their sum.
std::vector<ChartBar> LargestBarsWithRest(std::vector<ChartBar> bars, size_t keep,
                                          const std::string& rest_label);
