#pragma once
// A chart on the web page: a <figure> with its caption, the bars in pieces
// that print whole, and a line of text for the bars it leaves out.

#include <string>

#include "xferstat/svg_bar_chart.h"

// The bars of a chart that says something: the largest (or first) this many,
// on their own scale; the rest are a line of text beneath.
constexpr size_t kChartBars = 30;

// "The other 5 areas: 15 KB (15,360 bytes) together; 2 of them skipped."
// or "One more area: 0 B, missing.", with the nouns of what the bars stand
// for; "" when nothing was left out.
std::string ChartRestLine(const ChartRest& rest, ChartUnit unit, const char* singular, const char* plural);

// Nothing when the chart has no bar; `rest_line` "" = no line beneath.
void AppendChartFigure(std::string& out, const BarChart& chart, const std::string& rest_line);
