// files: the selected entries as they are read, area by area.

#include "report/dir_entry.h"
#include "xferstat/views.h"

namespace {

void AssignField(Text& text, const uint8_t* record, size_t offset, size_t room) {
  text.assign(reinterpret_cast<const char*>(record + offset + 1), FieldLength(record, offset, room));
}

}  // namespace

void FillFileRow(const EntryRecord& entry, FileRow* row) {
  AssignField(row->name, entry.bytes, kFileNameOffset, kFileNameRoom);
  AssignField(row->description, entry.bytes, kDescriptionOffset, kDescriptionRoom);
  row->bytes = EntryBytes(entry);
  AssignField(row->uploader, entry.bytes, kUploaderOffset, kUploaderRoom);
}


namespace {

class FilesView : public ViewObserver {
 public:
  explicit FilesView(ReportFormat& format) : format_(format) {}

  void AreaBegun(const AreaRef&, int64_t, int64_t) override {
    shown_ = false;
    totals_ = AreaTotals{};
  }

  void Entry(const AreaRef& area, const EntryRecord& entry) override {
    Show(area);
    FillFileRow(entry, &row_);
    totals_.files += 1;
    totals_.bytes += row_.bytes;
    format_.Entry(area, row_);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t, int) override {
    if (status == AreaStatus::Skipped) return;
    if (status != AreaStatus::Ok) Show(area);
    if (!shown_) return;
    summary_.total_files += totals_.files;
    summary_.total_bytes += totals_.bytes;
    format_.AreaEnded(area, status, totals_);
  }

  void Finish() override { format_.End(summary_); }

 private:
  void Show(const AreaRef& area) {
    if (shown_) return;
    shown_ = true;
    summary_.rows += 1;
    format_.AreaBegun(area);
  }

  ReportFormat& format_;
  bool shown_ = false;
  AreaTotals totals_;
  FileRow row_;  // reused, so its texts keep their room from entry to entry
};

}  // namespace

std::unique_ptr<ViewObserver> MakeFilesView(ReportFormat& format) { return std::make_unique<FilesView>(format); }
