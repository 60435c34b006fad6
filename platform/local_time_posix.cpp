#include <time.h>

#include "platform/local_time.h"

int64_t WallClockSeconds() { return static_cast<int64_t>(::time(nullptr)); }

std::string LocalTimeIso8601(int64_t seconds) {
  ::tzset();  // the zone as TZ says now
  const time_t t = static_cast<time_t>(seconds);
  struct tm local;
  if (::localtime_r(&t, &local) == nullptr) return "";
  char text[40];
  if (::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) return "";
  std::string out = text;
  // %z gives +hhmm; ISO 8601's extended form wants +hh:mm.
  if (out.size() >= 5) out.insert(out.size() - 2, ":");
  return out;
}
