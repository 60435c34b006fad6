// dupes: one small record per distinct file name; the names found twice
// or more are written at the end, in byte order.

#include <algorithm>
#include <vector>

#include "host/dir_entry.h"
#include "text/text_helpers.h"
#include "xferstat/key_table.h"
#include "xferstat/views.h"

namespace {

// The file name upper-cased, as dupes compares names.
Text EntryNameKey(const EntryRecord& entry) { return UpperCase(FieldText(entry.bytes, kFileNameOffset, kFileNameRoom)); }

// Where a name was met. Uploaders repeat, so each is kept once and named
// by its index: a name met once costs one small record and its key.
struct Place {
  int32_t area = 0;      // index into the areas seen
  int32_t uploader = 0;  // index into the uploaders seen
  int64_t bytes = 0;
};

// The first place inline; further places, for names met again, in a list
// of their own, in the order met.
struct NameRecord {
  Place first{-1, 0, 0};    // area -1: not met yet
  int32_t more_first = -1;  // index into the further places, or -1
  int32_t more_last = -1;
};

struct MorePlace {
  Place place;
  int32_t next = -1;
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
    const Text uploader = UpperCase(FieldText(entry.bytes, kUploaderOffset, kUploaderRoom));
    int32_t& uploader_index = uploaders_.For(uploader, KeyHash(uploader));
    if (uploader_index == 0) uploader_index = static_cast<int32_t>(uploaders_.entries().size());
    const Place place{static_cast<int32_t>(areas_.size() - 1), uploader_index - 1, EntryBytes(entry)};
    Text name = EntryNameKey(entry);
    NameRecord& record = names_.For(name, KeyHash(name));
    if (record.first.area < 0) {
      record.first = place;
      return;
    }
    const int32_t added = static_cast<int32_t>(more_.size());
    more_.push_back(MorePlace{place, -1});
    if (record.more_last >= 0) more_[static_cast<size_t>(record.more_last)].next = added;
    else record.more_first = added;
    record.more_last = added;
  }

  void AreaEnded(const AreaRef&, AreaStatus, int64_t, int) override {}

  void Finish() override {
    std::vector<const KeyTable<NameRecord>::Entry*> found;
    for (const auto& kv : names_.entries())
      if (kv.second.more_first >= 0) found.push_back(&kv);
    std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    DupeGroup group;
    for (const auto* kv : found) {
      group.name = kv->first;
      group.places.clear();
      Add(group, kv->second.first);
      for (int32_t i = kv->second.more_first; i >= 0; i = more_[static_cast<size_t>(i)].next)
        Add(group, more_[static_cast<size_t>(i)].place);
      // The totals are those of the duplicated entries alone.
      for (const DupePlace& p : group.places) {
        summary_.total_files += 1;
        summary_.total_bytes += p.bytes;
      }
      format_.DupeFound(group);
    }
    summary_.rows = static_cast<int64_t>(found.size());
    format_.End(summary_);
  }

 private:
  void Add(DupeGroup& group, const Place& p) {
    group.places.push_back(
        DupePlace{areas_[static_cast<size_t>(p.area)], uploaders_.entries()[static_cast<size_t>(p.uploader)].first, p.bytes});
  }

  ReportFormat& format_;
  bool area_started_ = false;
  AreaRef pending_;
  std::vector<AreaRef> areas_;  // the areas that hold a selected entry
  KeyTable<int32_t> uploaders_;  // 1 + the uploader's index, 0 while new
  KeyTable<NameRecord> names_;
  std::vector<MorePlace> more_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeDupesView(ReportFormat& format) { return std::make_unique<DupesView>(format); }
