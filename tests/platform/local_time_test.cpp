/*
 * Checks that one instant is written in the local time of the TZ in force.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(LocalTime, Iso8601WithTheZoneOffset) {
  const char* saved = std::getenv("TZ");
  const std::string restore = saved != nullptr ? saved : "";
  // TZ offsets count westward, so -5:30 lies east of UTC: 21:30 becomes 03:00 the next day.
  const std::pair<const char*, const char*> cases[] = {
      {"UTC0", "2026-12-23T21:30:05+00:00"},
      {"<+0530>-5:30", "2026-12-24T03:00:05+05:30"},
      {"<-03>3", "2026-12-23T18:30:05-03:00"},
  };
  for (const auto& [zone, text] : cases) {
    ::setenv("TZ", zone, 1);
    EXPECT_EQ(LocalTimeIso8601(1798061405), text) << zone;
  }
  if (saved != nullptr) ::setenv("TZ", restore.c_str(), 1); else ::unsetenv("TZ");
}

}  // namespace
