#pragma once
// One row of an area's table of files, written straight into the output:
// the bytes AppendTableRow gives for the file columns (File, Size,
// Uploader, Description) and the entry's cells, without building them.

#include <cstddef>
#include <string_view>

#include "xferstat/report_events.h"

// The room PutHtmlFileRow may need for `file`.
size_t HtmlFileRowRoom(const FileFields& file);
// Writes the row of `file` at `p`, which has HtmlFileRowRoom; returns the
// end. Each blank that ends the uploader's name is shown as U+2423, and
// `*marked` set when there is one.
char* PutHtmlFileRow(char* p, const FileFields& file, bool* marked);

// Host text as a page shows it: its glyphs, with & < > " ' escaped, at `p`,
// which has HtmlHostRoom(cp437.size()); returns the end. The bytes after
// the text, up to `readable_end`, may be read (not used).
size_t HtmlHostRoom(size_t bytes);
char* PutHtmlHost(char* p, std::string_view cp437, const char* readable_end);
