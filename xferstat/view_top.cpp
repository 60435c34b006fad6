// top: one counter per uploader key, ranked at the end.

#include <algorithm>
#include <vector>

#include "xferstat/key_table.h"
#include "xferstat/views.h"

namespace {

struct UploaderCount {
  int64_t files = 0;
  int64_t bytes = 0;
  int64_t areas = 0;
  int64_t last_area = -1;  // the area index of its last entry, for `areas`
};

class TopView : public ViewObserver {
 public:
  TopView(ReportFormat& format, int64_t count, TopMeasure by) : format_(format), count_(count), by_(by) {}

  void AreaBegun(const AreaRef&, int64_t area_index, int64_t) override { area_ = area_index; }

  void Entry(const AreaRef&, const EntryRecord& entry) override {
    UploaderCount& c = counts_.ForPadded(entry.key.data(), entry.key.size(), entry.key_hash);
    int64_t bytes = EntryBytes(entry);
    c.files += 1;
    c.bytes += bytes;
    if (c.last_area != area_) {
      c.last_area = area_;
      c.areas += 1;
    }
    summary_.total_files += 1;
    summary_.total_bytes += bytes;
  }

  void AreaEnded(const AreaRef&, AreaStatus, int64_t, int) override {}

  void Finish() override {
    std::vector<const KeyTable<UploaderCount>::Entry*> rows;
    rows.reserve(counts_.entries().size());
    for (const auto& kv : counts_.entries()) rows.push_back(&kv);
    const bool by_files = by_ == TopMeasure::Files;
    auto before = [by_files](const auto* a, const auto* b) {
      int64_t a1 = by_files ? a->second.files : a->second.bytes, b1 = by_files ? b->second.files : b->second.bytes;
      if (a1 != b1) return a1 > b1;
      int64_t a2 = by_files ? a->second.bytes : a->second.files, b2 = by_files ? b->second.bytes : b->second.files;
      if (a2 != b2) return a2 > b2;
      return a->first < b->first;  // std::string compares bytes as unsigned
    };
    size_t shown = count_ == 0 ? rows.size() : std::min(rows.size(), static_cast<size_t>(count_));
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end(), before);
    UploaderRow row;
    for (size_t i = 0; i < shown; ++i) {
      row.rank = static_cast<int64_t>(i) + 1;
      row.uploader = rows[i]->first;
      row.files = rows[i]->second.files;
      row.bytes = rows[i]->second.bytes;
      row.areas = rows[i]->second.areas;
      format_.UploaderRanked(row);
    }
    summary_.rows = static_cast<int64_t>(shown);
    format_.End(summary_);
  }

 private:
  ReportFormat& format_;
  int64_t count_;
  TopMeasure by_;
  int64_t area_ = -1;
  KeyTable<UploaderCount> counts_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeTopView(ReportFormat& format, int64_t count, TopMeasure by) {
  return std::make_unique<TopView>(format, count, by);
}
