#pragma once
// The report phase: the walk over the host's file areas and XFERBY.TXT.

#include "host/status_record.h"
#include "report/report_totals.h"
#include "text/text_helpers.h"

// Walks FBOARDS.DAT in file order, numbering each area within its group,
// scans every area not flagged as skipped (showing "Searching: " and its
// heading), and writes XFERBY.TXT in the current directory: header, one
// section per area with matches, totals. Returns after a two-second pause;
// every file failure ends the run instead. Returns the report's totals.
ReportTotals BuildUploadReport(const Text& uploader_name, const StatusRecord& status);
// Notes XFERBY.TXT in the current directory as the run's output, so that a
// host file that is that file is refused when opened rather than replaced
// by the report. Called before the first host file is opened.
void GuardUploadReport();
