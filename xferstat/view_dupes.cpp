// dupes: one small record per distinct file name; the names found twice
// or more are written at the end, in byte order.

#include <algorithm>
#include <vector>

#include "report/dir_entry.h"
#include "xferstat/key_table.h"
#include "text/text_helpers.h"
#include "xferstat/views.h"

namespace {

// The file name upper-cased, as dupes compares names.
Text EntryNameKey(const EntryRecord& entry) { return UpperCase(FieldText(entry.bytes, kFileNameOffset, kFileNameRoom)); }

struct Place {
  int32_t area = 0;  // index into the areas seen
  int64_t bytes = 0;
  Text uploader;
};

// The first place inline; further places only for names met again.
struct NameRecord {
  bool seen = false;
  Place first;
  std::vector<Place> more;
};

class DupesView : public ViewObserver {
 public:
  explicit DupesView(ReportFormat& format) : format_(format) {}

  void AreaBegun(const AreaRef& area, int64_t, int64_t) override { area_started_ = false, pending_ = area; }

  void Entry(const AreaRef&, const EntryRecord& entry) override {
    if (!area_started_) {
      areas_.push_back(pending_);
      area_started_ = true;
    }
    Place place{static_cast<int32_t>(areas_.size() - 1), EntryBytes(entry), UpperCase(FieldText(entry.bytes, kUploaderOffset, kUploaderRoom))};
    summary_.total_files += 1;
    summary_.total_bytes += place.bytes;
    Text name = EntryNameKey(entry);
    NameRecord& record = names_.For(name, KeyHash(name));
    if (!record.seen) {
      record.seen = true;
      record.first = std::move(place);
    } else {
      record.more.push_back(std::move(place));
    }
  }

  void AreaEnded(const AreaRef&, AreaStatus, int64_t, int) override {}

  void Finish() override {
    std::vector<const KeyTable<NameRecord>::Entry*> found;
    for (const auto& kv : names_.entries())
      if (!kv.second.more.empty()) found.push_back(&kv);
    std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    DupeGroup group;
    for (const auto* kv : found) {
      group.name = kv->first;
      group.places.clear();
      Add(group, kv->second.first);
      for (const Place& p : kv->second.more) Add(group, p);
      format_.DupeFound(group);
    }
    summary_.rows = static_cast<int64_t>(found.size());
    format_.End(summary_);
  }

 private:
  void Add(DupeGroup& group, const Place& p) {
    group.places.push_back(DupePlace{areas_[static_cast<size_t>(p.area)], p.uploader, p.bytes});
  }

  ReportFormat& format_;
  bool area_started_ = false;
  AreaRef pending_;
  std::vector<AreaRef> areas_;  // the areas that hold a selected entry
  KeyTable<NameRecord> names_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeDupesView(ReportFormat& format) { return std::make_unique<DupesView>(format); }
