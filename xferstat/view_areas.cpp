// areas: one row per area, with the distinct uploaders of its selected entries.

#include "xferstat/key_table.h"
#include "xferstat/views.h"

namespace {

class AreasView : public ViewObserver {
 public:
  explicit AreasView(ReportFormat& format) : format_(format) {}

  void AreaBegun(const AreaRef&, int64_t, int64_t) override {
    row_ = AreaRow{};
    seen_.clear();
  }

  void Entry(const AreaRef&, const EntryRecord& entry) override {
    int64_t bytes = EntryBytes(entry);
    row_.files += 1;
    row_.bytes += bytes;
    bool& seen = seen_.ForPadded(entry.key.data(), entry.key.size(), entry.key_hash);
    if (!seen) {
      seen = true;
      row_.uploaders += 1;
    }
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t entries, int) override {
    row_.area = area;
    row_.status = status;
    row_.entries = entries;
    summary_.total_files += row_.files;
    summary_.total_bytes += row_.bytes;
    summary_.rows += 1;
    format_.AreaListed(row_);
  }

  void Finish() override { format_.End(summary_); }

 private:
  ReportFormat& format_;
  AreaRow row_;
  KeyTable<bool> seen_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeAreasView(ReportFormat& format) { return std::make_unique<AreasView>(format); }
