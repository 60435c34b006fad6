/*
 * Turns each way the shared STATUS.DAT reader can fail into a screen message and an end of the
 * run, so a caller that gets control back holds a record that was read.
 */
#include "app/load_status.h"

#include "console/console.h"
#include "console/read_failure.h"
#include "console/run_end.h"

void LoadStatusFile(const Text& dir, StatusRecord& status, const std::string& hint) {
  StatusReadResult r = ReadStatusFile(dir, status);
  FileStep step = FileStep::Open;
  switch (r.end) {
    case StatusReadEnd::Read: return;
    case StatusReadEnd::OpenFailed:
      ConsoleWriteLine("\a\a\aUnable to access STATUS.DAT!");
      // Only a failed open passes the hint on, since a wrong argument shows itself there.
      EndRunOnReportedFailure(step, r.file_name, r.dos_error, r.sys_errno, hint);
    // Both read failures end alike; the flag tells whether the close failed as well.
    case StatusReadEnd::ReadFailed:
    case StatusReadEnd::ReadAndCloseFailed:
      EndRunOnFailedRead("STATUS.DAT", r.end == StatusReadEnd::ReadAndCloseFailed, r.file_name, r.dos_error,
                         r.sys_errno);
    case StatusReadEnd::CloseFailed:
      ConsoleWriteLine("\a\a\aUnable to close STATUS.DAT!");
      step = FileStep::Close;
      break;
  }
  EndRunOnReportedFailure(step, r.file_name, r.dos_error, r.sys_errno);
}
