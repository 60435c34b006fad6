#pragma once
// Writing to the report. A failed write ends the run at once with the DOS
// error number of the failure as exit code.

#include "platform/dos_files.h"
#include "text/text_helpers.h"

void WriteReport(TextFile& report, const Text& bytes);
