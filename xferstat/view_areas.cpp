// areas: one row per area, with the distinct uploaders of its selected entries.

#include "xferstat/uploader_tally.h"
#include "xferstat/views.h"

namespace {

// Builds one row at a time: AreaBegun clears it, Count adds each selected entry to both the row
// and the tally, and AreaEnded completes and writes it.
class AreasView : public ViewObserver {
 public:
  explicit AreasView(ReportFormat& format) : format_(format) {}

  void AreaBegun(const AreaRef&, int64_t, int64_t) override { row_ = AreaRow{}; }

  void Entry(const AreaRef&, const EntryRecord& entry) override { Count(entry); }
  void Entries(const AreaRef&, const uint8_t* first, size_t count) override {
    for (size_t i = 0; i < count; ++i) Count(EntryRecord{first + i * kDirEntryBytes});
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t entries, int) override {
    row_.area = area;
    row_.status = status;
    row_.entries = entries;
    // Called whatever the status, since it also clears the tally's list of touched forms; an area
    // left open would run into the next one's uploader count. Two spellings of one name that
    // differ only in case count once here.
    row_.uploaders = tally_.EndArea();
    summary_.total_files += row_.files;
    summary_.total_bytes += row_.bytes;
    summary_.rows += 1;
    format_.AreaListed(row_);
  }

  void Finish() override { format_.End(summary_); }

 private:
  void Count(const EntryRecord& entry) {
    int64_t bytes = EntryBytes(entry);
    row_.files += 1;
    row_.bytes += bytes;
    tally_.Count(entry.bytes, bytes);
  }

  ReportFormat& format_;
  AreaRow row_;
  UploaderTally tally_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeAreasView(ReportFormat& format) { return std::make_unique<AreasView>(format); }
