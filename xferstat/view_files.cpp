// files: the selected entries as they are read, area by area.

#include "host/dir_entry.h"
#include "xferstat/views.h"

namespace {

// Passes entries to the format as they arrive, holding back only an area's heading until there is
// something to show. Show opens the area once, and AreaEnded closes it only if it was opened, so
// the two calls to the format stay paired.
class FilesView : public ViewObserver {
 public:
  explicit FilesView(ReportFormat& format) : format_(format) {}

  void AreaBegun(const AreaRef&, int64_t, int64_t) override {
    shown_ = false;
    totals_ = AreaTotals{};
  }

  void Entry(const AreaRef& area, const EntryRecord& entry) override {
    Show(area);
    Write(area, entry);
  }
  void Entries(const AreaRef& area, const uint8_t* first, size_t count) override {
    // An empty batch must not open the area, or a heading would appear with no entries under it.
    if (count == 0) return;
    Show(area);
    for (size_t i = 0; i < count; ++i) {
      totals_.files += 1;
      totals_.bytes += EntryBytes(EntryRecord{first + i * kDirEntryBytes});
    }
    format_.EntryRecords(area, first, count);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t, int) override {
    if (status == AreaStatus::Skipped) return;
    // An area with a problem is opened even without entries, so that its status is reported; one
    // that is Ok but had nothing selected is left out of the output and of the row count.
    if (status != AreaStatus::Ok) Show(area);
    if (!shown_) return;
    summary_.total_files += totals_.files;
    summary_.total_bytes += totals_.bytes;
    format_.AreaEnded(area, status, totals_);
  }

  void Finish() override { format_.End(summary_); }

 private:
  void Write(const AreaRef& area, const EntryRecord& entry) {
    FileFields fields = InPlaceFields(entry);
    totals_.files += 1;
    totals_.bytes += fields.bytes;
    format_.EntryFields(area, fields);
  }
  void Show(const AreaRef& area) {
    if (shown_) return;
    shown_ = true;
    summary_.rows += 1;
    format_.AreaBegun(area);
  }

  ReportFormat& format_;
  bool shown_ = false;
  AreaTotals totals_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeFilesView(ReportFormat& format) { return std::make_unique<FilesView>(format); }
