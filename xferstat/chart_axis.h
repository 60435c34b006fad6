#pragma once
// The value axis of a bar chart: a round maximum and a few round ticks,
// labelled in the chart's unit (counts, or sizes in B/KB/MB/GB).

#include <cstdint>
#include <string>
#include <vector>

enum class ChartUnit { kCount, kBytes };

struct AxisTick {
  double value = 0;  // in the chart's unit (files, or bytes)
  std::string label;
};

struct ChartAxis {
  double maximum = 1;  // the value at the right end of the axis, at least the largest bar
  std::vector<AxisTick> ticks;  // from 0 up to `maximum`, at most five
};

// An axis for bars whose largest value is `largest` (0 gives an axis to 1).
// Steps are 1, 2 or 5 times a power of ten of the unit shown; counts step by
// whole numbers, sizes by tenths of a unit at the finest.
ChartAxis MakeChartAxis(uint64_t largest, ChartUnit unit);
