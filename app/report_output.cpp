/*
 * Sends text to the report through one checked write, so callers need not test for errors: when
 * WriteReport returns, the write reported none.
 */
#include "app/report_output.h"

#include "console/run_end.h"
#include "report/description_wrap.h"

void WriteReport(TextFile& report, const Text& bytes) {
  if (int err = WriteTextFile(report, bytes); err != 0)
    EndRunOnFileError(err, report.name, report.last_errno);
}

void WrapDescription(TextFile& report, const Text& description, int16_t width, int16_t indent) {
  Text out;
  AppendWrappedDescription(out, description, width, indent);
  WriteReport(report, out);
}
