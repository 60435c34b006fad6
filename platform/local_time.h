#pragma once
// The wall clock, as a date and time for people.

#include <cstdint>
#include <string>

// Seconds since 1970-01-01 UTC, now.
int64_t WallClockSeconds();
// `seconds` since 1970-01-01 UTC in the local time zone, ISO 8601 with the
// zone's offset: "2026-12-23T21:30:05+01:00".
std::string LocalTimeIso8601(int64_t seconds);
