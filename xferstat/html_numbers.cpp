#include "xferstat/html_numbers.h"

namespace {

constexpr const char* kUnits[] = {"B", "KB", "MB", "GB"};
constexpr int kLastUnit = 3;

// `tenths` tenths as "1.5", or "12" when the tenth is 0.
std::string TenthsText(uint64_t tenths) {
  if (tenths % 10 == 0) return WithThousands(tenths / 10);
  return WithThousands(tenths / 10) + "." + std::to_string(tenths % 10);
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

std::string FormatSize(uint64_t bytes) {
  if (bytes < 1024) return WithThousands(bytes) + " B";
  int unit = 0;
  uint64_t scale = 1;
  while (unit < kLastUnit && bytes >= scale * 1024) {
    scale *= 1024;
    ++unit;
  }
  // Tenths of the unit, rounded half up; at 10 units or more whole units.
  uint64_t tenths = (bytes / scale) * 10 + ((bytes % scale) * 10 + scale / 2) / scale;
  if (tenths >= 100) tenths = ((bytes + scale / 2) / scale) * 10;
  if (tenths >= 10240 && unit < kLastUnit) {
    ++unit;
    tenths = 10;
  }
  return TenthsText(tenths) + " " + kUnits[unit];
}

std::string CountWithNoun(uint64_t count, const char* singular, const char* plural) {
  return WithThousands(count) + " " + (count == 1 ? singular : plural);
}
