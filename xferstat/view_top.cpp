// top: one counter per uploader key, ranked at the end.

#include <algorithm>
#include <vector>

#include "xferstat/uploader_tally.h"
#include "xferstat/views.h"

namespace {

// Feeds each selected entry to the tally and writes nothing until Finish, because the ranking
// needs the totals of the whole walk.
class TopView : public ViewObserver {
 public:
  TopView(ReportFormat& format, int64_t count, TopMeasure by) : format_(format), count_(count), by_(by) {}

  void AreaBegun(const AreaRef&, int64_t, int64_t) override {}

  void Entry(const AreaRef&, const EntryRecord& entry) override { tally_.Count(entry.bytes, EntryBytes(entry)); }
  void Entries(const AreaRef&, const uint8_t* first, size_t count) override {
    for (size_t i = 0; i < count; ++i, first += kDirEntryBytes) tally_.Count(first, EntryBytes(EntryRecord{first}));
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t, int) override {
    // Closes the area in the tally so that an uploader met again in the next area gets one more
    // area; the returned count is not needed here.
    tally_.EndArea();
    problems_.Note(area, status);
  }

  void Finish() override {
    std::vector<UploaderTally::Row> rows = tally_.Rows();
    // Summed before the cut to the shown rows, so the summary covers uploaders who do not make the
    // list.
    for (const UploaderTally::Row& r : rows) {  // every entry counted is in one row
      summary_.total_files += r.totals.files;
      summary_.total_bytes += r.totals.bytes;
    }
    const bool by_files = by_ == TopMeasure::Files;
    // The larger measure comes first, the other measure breaks a tie, and the key breaks what is
    // left. By files, 5 files of 300 bytes rank ahead of 5 files of 100 bytes. Keys differ between
    // rows, so the order never depends on the order of the walk.
    auto before = [by_files](const UploaderTally::Row& a, const UploaderTally::Row& b) {
      int64_t a1 = by_files ? a.totals.files : a.totals.bytes, b1 = by_files ? b.totals.files : b.totals.bytes;
      if (a1 != b1) return a1 > b1;
      int64_t a2 = by_files ? a.totals.bytes : a.totals.files, b2 = by_files ? b.totals.bytes : b.totals.files;
      if (a2 != b2) return a2 > b2;
      return *a.key < *b.key;  // std::string compares bytes as unsigned
    };
    // Asking for 10 with 3 uploaders shows 3, which keeps the middle iterator below within the
    // rows.
    size_t shown = count_ == 0 ? rows.size() : std::min(rows.size(), static_cast<size_t>(count_));
    // Only the first `shown` rows end up in order; the rest are left unordered and are not read
    // again.
    std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end(), before);
    UploaderRow row;
    for (size_t i = 0; i < shown; ++i) {
      row.rank = static_cast<int64_t>(i) + 1;
      row.uploader = *rows[i].key;
      row.files = rows[i].totals.files;
      row.bytes = rows[i].totals.bytes;
      row.areas = rows[i].totals.areas;
      format_.UploaderRanked(row);
    }
    summary_.rows = static_cast<int64_t>(shown);
    problems_.Write(format_);
    format_.End(summary_);
  }

 private:
  ReportFormat& format_;
  int64_t count_;
  TopMeasure by_;
  UploaderTally tally_;
  ProblemAreas problems_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeTopView(ReportFormat& format, int64_t count, TopMeasure by) {
  return std::make_unique<TopView>(format, count, by);
}
