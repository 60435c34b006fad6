/*
 * Runs MakeChartAxis on a table of largest values and units. Labels reduces each axis to its label
 * strings, so one comparison covers their number, order and wording. Three bounds are then checked
 * in every case: the axis reaches the largest value, has at most five ticks and ends on its last
 * one.
 */
#include "xferstat/chart_axis.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Labels(const ChartAxis& axis) {
  std::vector<std::string> labels;
  for (const AxisTick& tick : axis.ticks) labels.push_back(tick.label);
  return labels;
}

TEST(ChartAxis, RoundTicksFromZeroPastTheLargestBar) {
  struct Case {
    uint64_t largest;
    ChartUnit unit;
    std::vector<std::string> labels;
  };
  // A largest value of 0 still gets an axis up to 1; 5 takes steps of 2, so its axis ends at 6.
  const Case cases[] = {
      {0, ChartUnit::kCount, {"0", "1"}},
      {1, ChartUnit::kCount, {"0", "1"}},
      {3, ChartUnit::kCount, {"0", "1", "2", "3"}},
      {5, ChartUnit::kCount, {"0", "2", "4", "6"}},
      {1234, ChartUnit::kCount, {"0", "500", "1,000", "1,500"}},
      {20000, ChartUnit::kCount, {"0", "5,000", "10,000", "15,000", "20,000"}},
      {700, ChartUnit::kBytes, {"0", "200 B", "400 B", "600 B", "800 B"}},
      {1536 * 1024, ChartUnit::kBytes, {"0", "0.5 MB", "1.0 MB", "1.5 MB"}},
      {9ull * 1024 * 1024 * 1024, ChartUnit::kBytes, {"0", "5 GB", "10 GB"}},
      {300 * 1024, ChartUnit::kBytes, {"0", "100 KB", "200 KB", "300 KB"}},
  };
  for (const Case& c : cases) {
    const ChartAxis axis = MakeChartAxis(c.largest, c.unit);
    EXPECT_EQ(Labels(axis), c.labels) << c.largest;
    EXPECT_GE(axis.maximum, static_cast<double>(c.largest));
    EXPECT_LE(axis.ticks.size(), 5u);
    EXPECT_DOUBLE_EQ(axis.ticks.back().value, axis.maximum);
  }
}

}  // namespace
