#include "app/upload_report.h"

#include <cstdint>

#include "app/area_listing.h"
#include "app/report_output.h"
#include "console/console.h"
#include "console/read_failure.h"
#include "console/run_end.h"
#include "dos/dos_files.h"
#include "host/area_walk.h"
#include "report/area_heading.h"
#include "report/report_text.h"
#include "report/report_totals.h"

namespace {

constexpr int kReportPauseMs = 2000;
constexpr const char* kReportName = "XFERBY.TXT";

[[noreturn]] void Fail(const Text& message, FileStep step, const std::string& file_name, int dos_error,
                       int sys_errno) {
  ConsoleWriteLine(message);
  EndRunOnReportedFailure(step, file_name, dos_error, sys_errno);
}

// "Searching: " on row 13, the heading after it; the clear removes the
// previous heading and anything below it from column 12 on.
void ShowSearching(const Text& heading) {
  ConsoleWindow(1, 13, 80, 24);
  ConsoleWrite("Searching: ");
  ConsoleWindow(12, 13, 80, 24);
  ConsoleClear();
  ConsoleWrite(heading);
}

// The report as the walk goes: XFERBY.TXT created once FBOARDS.DAT is open,
// one section per area not skipped, the totals after the last. Every
// failure ends the run where it is met.
class UploadReport : public ListingReport {
 public:
  UploadReport(const Text& uploader_name, TextFile& report, ReportTotals& totals)
      : ListingReport(uploader_name, report, totals.bytes, totals.files), totals_(totals) {}

  void AreaListNotOpened(const RecordFile& areas, int dos_error) override {
    Fail("Unable to access FBOARDS.DAT!", FileStep::Open, areas.name, dos_error, areas.last_errno);
  }

  void WalkBegun(RecordFile&) override {
    if (int err = CreateTextFile(report_, kReportName))
      Fail("Unable to create XFERBY.TXT!", FileStep::Create, report_.name, err, report_.last_errno);
    Text header;
    AppendReportHeader(header, uploader());
    WriteReport(report_, header);
  }

  bool AreaBegun(const WalkedArea& area) override {
    if (AreaFlags(area.record) == kSkippedAreaFlags) return false;
    Text heading = AreaHeading(area.group, area.number, area.record);
    ShowSearching(heading);
    StartSection(area.listing, heading);
    return true;
  }

  void AreaListRead(RecordFile& areas, RecordLoopEnd end, int dos_error) override {
    if (end == RecordLoopEnd::SizeQueryFailed) EndRunOnFileError(dos_error, areas.name, areas.last_errno);
    // The report keeps the sections written so far.
    if (end == RecordLoopEnd::ReadFailed) CloseAndEndRunOnFailedRead(areas, kAreaListName, dos_error);
    Text closing;
    AppendTotalsBlock(closing, totals_.files, totals_.bytes);
    WriteReport(report_, closing);
  }

  // The report is not closed when this close fails; the end of the run
  // still hands its buffered bytes to the file.
  void AreaListClosed(const RecordFile& areas, int close_error) override {
    if (close_error != 0) Fail("Unable to close FBOARDS.DAT", FileStep::Close, areas.name, close_error, areas.last_errno);
  }

 private:
  ReportTotals& totals_;
};

}  // namespace

void GuardUploadReport() { GuardTextFileName(kReportName); }

ReportTotals BuildUploadReport(const Text& uploader_name, const StatusRecord& status) {
  ReportTotals totals;
  TextFile report;
  UploadReport observer(uploader_name, report, totals);
  AreaWalkOptions options;
  options.read_ahead = true;
  WalkAreas(status, options, observer);
  if (int err = FlushTextFile(report); err != 0) EndRunOnFileError(err, report.name, report.last_errno);
  if (int err = CloseTextFile(report))
    Fail("Unable to close XFERBY.TXT", FileStep::Close, report.name, err, report.last_errno);
  ConsoleDelay(kReportPauseMs);
  return totals;
}
