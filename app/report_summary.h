#pragma once
// The line a run on a terminal ends with, once the screen is restored and
// cleared: where the report is and what it holds.

#include <cstdint>
#include <string>

#include "text/text_helpers.h"

// `uploader` is the handle searched for, in code page 437.
std::string ReportSummaryLine(const std::string& report_path, const Text& uploader, int64_t files, int64_t bytes);

// The host path of `dos_name`, a name in the current directory, as an
// open finds it, made absolute when the current directory is known.
std::string HostPathInCurrentDirectory(const std::string& dos_name);
