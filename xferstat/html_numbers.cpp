#include "xferstat/html_numbers.h"

namespace {

constexpr const char* kUnitNames[] = {"B", "KB", "MB", "GB"};
constexpr int kLastUnit = 3;

// `tenths` tenths as "1.5", or "12" when the tenth is 0.
std::string TenthsText(uint64_t tenths) {
  if (tenths % 10 == 0) return WithThousands(tenths / 10);
  return WithThousands(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The unit after `unit`, GB staying GB.
SizeUnit NextSizeUnit(SizeUnit unit) {
  if (unit.index == kLastUnit) return unit;
  return SizeUnit{unit.index + 1, unit.scale * 1024, kUnitNames[unit.index + 1]};
}

}  // namespace

std::string WithThousands(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

SizeUnit LargestSizeUnit(uint64_t bytes) {
  SizeUnit unit;
  while (unit.index < kLastUnit && bytes >= unit.scale * 1024) unit = NextSizeUnit(unit);
  return unit;
}

std::string FormatSize(uint64_t bytes) {
  if (bytes < 1024) return WithThousands(bytes) + " B";
  SizeUnit unit = LargestSizeUnit(bytes);
  const uint64_t scale = unit.scale;
  // Tenths of the unit, rounded half up; at 10 units or more whole units.
  uint64_t tenths = (bytes / scale) * 10 + ((bytes % scale) * 10 + scale / 2) / scale;
  if (tenths >= 100) tenths = ((bytes + scale / 2) / scale) * 10;
  if (tenths >= 10240 && unit.index < kLastUnit) {
    unit = NextSizeUnit(unit);
    tenths = 10;
  }
  return TenthsText(tenths) + " " + unit.name;
}

std::string CountWithNoun(uint64_t count, const char* singular, const char* plural) {
  return WithThousands(count) + " " + (count == 1 ? singular : plural);
}
