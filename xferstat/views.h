#pragma once
// The four views: walk observers that select, count or gather, and write
// their rows to a format.

#include <memory>
#include <utility>
#include <vector>

#include "host/dir_entry.h"
#include "xferstat/selected_walk.h"
#include "xferstat/report_events.h"

class ViewObserver : public WalkObserver {
 public:
  // Writes what the view held back and the format's End.
  virtual void Finish() = 0;
  const Summary& summary() const { return summary_; }

 protected:
  Summary summary_;
};

// The areas whose listing could not be read, kept for the views that write
// their rows at the end.
class ProblemAreas {
 public:
  void Note(const AreaRef& area, AreaStatus status) {
    if (status == AreaStatus::Missing || status == AreaStatus::Unreadable) areas_.push_back({area, status});
  }
  void Write(ReportFormat& format) const {
    for (const auto& [area, status] : areas_) format.ProblemArea(area, status);
  }

 private:
  std::vector<std::pair<AreaRef, AreaStatus>> areas_;
};

std::unique_ptr<ViewObserver> MakeFilesView(ReportFormat& format);
// `count` rows at most (0: all), ranked by `by`.
std::unique_ptr<ViewObserver> MakeTopView(ReportFormat& format, int64_t count, TopMeasure by);
std::unique_ptr<ViewObserver> MakeAreasView(ReportFormat& format);
std::unique_ptr<ViewObserver> MakeDupesView(ReportFormat& format);

// A selected entry's fields, in place in its record.
inline FileFields InPlaceFields(const EntryRecord& entry) { return RecordFields(entry.bytes); }
// Its size: blocks x 128.
inline int64_t EntryBytes(const EntryRecord& entry) {
  return (entry.bytes[kBlocksOffset] | entry.bytes[kBlocksOffset + 1] << 8) * kBlockBytes;
}
