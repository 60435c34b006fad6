/*
 * Stores error-free median aggregates by function name, then prints the runs as usual.
 */
#include "bench/summary_reporter.h"

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  // Adjusted time is in the run's own unit: 250 ms / 1000 is kept as 0.25.
  for (const Run& run : runs)
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
      medians_[run.run_name.function_name] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  ConsoleReporter::ReportRuns(runs);
}

double SummaryReporter::MedianSeconds(const std::string& name) const {
  auto it = medians_.find(name);
  return it == medians_.end() ? -1.0 : it->second;
}
