#include "xferstat/chart_axis.h"

#include <cmath>

#include "xferstat/html_numbers.h"

namespace {

struct NiceStep {
  double step = 1;
  int decimals = 0;  // digits after the point that labels of multiples of the step need
};

// The smallest of 1, 2, 5 times a power of ten that is at least `raw`, but
// never below `smallest`.
NiceStep StepAtLeast(double raw, double smallest) {
  if (raw < smallest) raw = smallest;
  int exponent = static_cast<int>(std::floor(std::log10(raw)));
  double power = std::pow(10.0, exponent);
  NiceStep nice;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw * (1 - 1e-9)) {
      nice.step = m * power;
      break;
    }
  }
  if (nice.step >= 10 * power) ++exponent;
  nice.decimals = exponent < 0 ? -exponent : 0;
  return nice;
}

// `value` with `decimals` digits after the point and thousands separators.
std::string DecimalText(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  auto scaled = static_cast<uint64_t>(std::llround(value * scale));
  auto whole = static_cast<uint64_t>(scale);
  std::string text = WithThousands(scaled / whole);
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled % whole);
    text += "." + std::string(decimals - fraction.size(), '0') + fraction;
  }
  return text;
}

}  // namespace

ChartAxis MakeChartAxis(uint64_t largest, ChartUnit unit) {
  if (largest == 0) largest = 1;
  // Sizes are labelled in the largest binary unit the biggest bar reaches.
  const char* unit_name = "";
  double scale = 1;
  if (unit == ChartUnit::kBytes) {
    const SizeUnit size_unit = LargestSizeUnit(largest);
    scale = static_cast<double>(size_unit.scale);
    unit_name = size_unit.name;
  }
  const double in_units = static_cast<double>(largest) / scale;
  // Counts and bytes cannot step below one; larger units step by a tenth at least.
  const double smallest = (scale == 1) ? 1 : 0.1;
  const NiceStep nice = StepAtLeast(in_units / 4, smallest);
  const auto steps = static_cast<int>(std::ceil(in_units / nice.step - 1e-9));

  ChartAxis axis;
  axis.maximum = steps * nice.step * scale;
  for (int i = 0; i <= steps; ++i) {
    AxisTick tick;
    tick.value = i * nice.step * scale;
    tick.label = (i == 0) ? "0" : DecimalText(i * nice.step, nice.decimals);
    if (i > 0 && unit == ChartUnit::kBytes) tick.label += std::string(" ") + unit_name;
    axis.ticks.push_back(tick);
  }
  return axis;
}
