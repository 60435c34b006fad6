#include "app/upload_report.h"

#include <cstdint>
#include <cstring>

#include "app/area_listing.h"
#include "app/report_output.h"
#include "console/console.h"
#include "console/read_failure.h"
#include "console/run_end.h"
#include "dos/dos_files.h"
#include "dos/record_loop.h"
#include "dos/share_mode.h"
#include "host/area_record.h"
#include "host/listing_path.h"
#include "host/listing_read_ahead.h"
#include "host/status_file.h"
#include "host/user_record.h"
#include "report/area_heading.h"
#include "report/report_text.h"
#include "report/report_totals.h"

namespace {

constexpr int kReportPauseMs = 2000;
constexpr const char* kAreaListName = "FBOARDS.DAT";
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

}  // namespace

void GuardUploadReport() { GuardTextFileName(kReportName); }

void BuildUploadReport(const Text& uploader_name, const StatusRecord& status) {
  Text name = CutText(uploader_name, kHandleRoom);
  AreaNumbering numbering;
  ReportTotals totals;

  Text area_list_path = ResolveDataDir(status, kAreaListName) + kAreaListName;
  RecordFile areas;
  if (int err = OpenSharedRecordFile(areas, area_list_path, kAreaRecordBytes))
    Fail("Unable to access FBOARDS.DAT!", FileStep::Open, areas.name, err, areas.last_errno);

  TextFile report;
  if (int err = CreateTextFile(report, kReportName))
    Fail("Unable to create XFERBY.TXT!", FileStep::Create, report.name, err, report.last_errno);
  Text header;
  AppendReportHeader(header, name);
  WriteReport(report, header);

  AreaRecord area;
  int64_t read_ahead_through = 0;
  int err = 0;
  RecordLoopEnd end = ReadEachRecord(areas, &err, [&](const uint8_t* record) {
    std::memcpy(area.bytes, record, kAreaRecordBytes);
    ReadListingsAhead(record, areas, status, &read_ahead_through);
    int group = GroupNumber(area);
    int16_t area_number = NextAreaNumber(numbering, group);
    if (AreaFlags(area) == kSkippedAreaFlags) return;
    Text heading = AreaHeading(group, area_number, area);
    ShowSearching(heading);
    ScanAreaListing(ResolveListingPath(area, status), name, heading, report, totals.bytes, totals.files);
  });
  if (end == RecordLoopEnd::SizeQueryFailed) EndRunOnFileError(err, areas.name, areas.last_errno);
  // The report keeps the sections written so far.
  if (end == RecordLoopEnd::ReadFailed) CloseAndEndRunOnFailedRead(areas, kAreaListName, err);

  Text closing;
  AppendTotalsBlock(closing, totals.files, totals.bytes);
  WriteReport(report, closing);
  // The report is not closed when this close fails; the end of the run
  // still hands its buffered bytes to the file.
  if (int err = CloseRecordFile(areas))
    Fail("Unable to close FBOARDS.DAT", FileStep::Close, areas.name, err, areas.last_errno);
  if (int err = FlushTextFile(report); err != 0) EndRunOnFileError(err, report.name, report.last_errno);
  if (int err = CloseTextFile(report))
    Fail("Unable to close XFERBY.TXT", FileStep::Close, report.name, err, report.last_errno);
  ConsoleDelay(kReportPauseMs);
}
