#pragma once
// One row of an area's table of files, written straight into the output:
// the bytes AppendTableRow gives for the file columns (File, Size,
// Uploader, Description) and the entry's cells, without building them.

#include <cstddef>

#include "xferstat/report_events.h"

// The room PutHtmlFileRow may need for `file`.
size_t HtmlFileRowRoom(const FileFields& file);
// Writes the row of `file` at `p`, which has HtmlFileRowRoom; returns the
// end. Each blank that ends the uploader's name is shown as U+2423, and
// `*marked` set when there is one.
char* PutHtmlFileRow(char* p, const FileFields& file, bool* marked);
