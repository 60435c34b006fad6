/*
 * Passes text on to the report; only a zero result returns.
 */
#include "report/report_output.h"

#include "platform/run_end.h"

void WriteReport(TextFile& report, const Text& bytes) {
  if (int err = WriteTextFile(report, bytes); err != 0)
    EndRunOnFileError(err, report.name, report.last_errno);
}
