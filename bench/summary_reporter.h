#pragma once
// The console reporter of Google Benchmark, keeping the median wall-clock
// time of every benchmark so the summary can print the ratios afterwards.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // Median seconds per iteration of the benchmark named `name`; -1 when it
  // did not run (or ran without repetitions).
  double MedianSeconds(const std::string& name) const;

 private:
  std::map<std::string, double> medians_;
};
