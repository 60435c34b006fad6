#pragma once
// Writing to the report. A failed write ends the run at once with the DOS
// error number of the failure as exit code.

#include <cstdint>

#include "dos/dos_files.h"
#include "text/text_helpers.h"

void WriteReport(TextFile& report, const Text& bytes);
// The description column of one entry (AppendWrappedDescription in
// description_wrap.h) written to the report.
void WrapDescription(TextFile& report, const Text& description, int16_t width, int16_t indent);
