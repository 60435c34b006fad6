#pragma once
// The running totals of the report: every matched file's size and count.

#include <cstdint>

// 64-bit, so one uploader's files beyond 2 GiB are still counted right.
struct ReportTotals {
  int64_t bytes = 0;
  int64_t files = 0;
};
