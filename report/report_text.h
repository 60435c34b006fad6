#pragma once
// The lines of the report as text, appended to `out`: the same bytes
// whether they go to XFERBY.TXT or to another command's output. Each line
// ends with CR LF.

#include <cstdint>
#include <string_view>

#include "text/text_helpers.h"

// An empty line, the banner, an empty line, "Files Uploaded By " and the name.
void AppendReportHeader(Text& out, const Text& uploader_name);
// The same four lines with another title on the fourth.
void AppendReportHeaderTitled(Text& out, const Text& title);
// Before an area's first entry: two empty lines, the centred heading and
// its dashes, an empty line, the column heads.
void AppendHeadingBlock(Text& out, const Text& heading);
// In place of an area's entries when its listing cannot be opened.
void AppendErrorBlock(Text& out, const Text& short_name);
// An alert line in the colours of the error block: two empty lines, then
// `message` in blinking red.
void AppendAlertBlock(Text& out, const Text& message);
// One entry: its name as stored, a colon, the size right-aligned in 7
// columns, a colon, the description wrapped under its column.
void AppendEntryLine(Text& out, std::string_view file_name, int64_t size, std::string_view description);
// The closing block: "Total  Statistics", the files and the bytes.
void AppendTotalsBlock(Text& out, int64_t files, int64_t bytes);
