#pragma once
// The text format's line of one entry in the files view, written straight
// into the output from the record: "  NAME  SIZE  UPLOADER  DESCRIPTION",
// the description wrapped at blanks beside its column or under the line.
// The same bytes as the format's Entry writes in UTF-8, without a string
// per column or a vector of lines.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/text_helpers.h"
#include "xferstat/output_stream.h"
#include "xferstat/report_events.h"

// Column widths of the files view.
constexpr size_t kTextNameWidth = 12;
constexpr size_t kTextSizeWidth = 7;
constexpr size_t kTextUploaderWidth = 20;      // up to 80 columns
constexpr size_t kTextWideUploaderWidth = 24;  // wider
constexpr size_t kTextFilesFixed = 2 + kTextNameWidth + 2 + kTextSizeWidth + 2;
constexpr size_t kTextLeastDescription = 16;  // narrower: the description goes under the line
constexpr size_t kTextUnderIndent = 4;

// What a files line is laid out with.
struct TextFilesLayout {
  size_t usable = 0;  // columns a line may fill; 0: no limit
  // SGR sequences around the name and the size; empty without colour.
  std::string_view name_colour;
  std::string_view number_colour;
  std::string_view reset;
};

// The room PutTextFileRow may need for `file`.
size_t TextFileRowRoom(const FileFields& file, const TextFilesLayout& layout);
// Writes the lines of `file` at `p`, which has TextFileRowRoom; returns
// the end. Each blank that ends the uploader's name is shown as
// kTrailingBlankSymbol (unless the name is cut), and `*marked` set when there is one. A
// description whose inner blanks are made single is cleaned into
// `*storage`.
char* PutTextFileRow(char* p, const FileFields& file, const TextFilesLayout& layout, Text* storage, bool* marked);

// The common line written with a few block copies and no per-column
// branches: no colour, an uploader that fits its column without trailing
// blanks, a description with no doubled blank, and every shown byte plain
// printable ASCII. Chosen once per run by PlainTextRowsFor.
struct PlainTextRows {
  bool usable = false;    // whether the layout allows these lines at all
  bool one_line = false;  // no width: the description follows on the line
  size_t uploader_width = 0;
  size_t column = 0;  // where the description starts
  size_t width = 0;   // its columns
};
PlainTextRows PlainTextRowsFor(const TextFilesLayout& layout);
// Writes the lines of the `count` kDirEntryBytes records from `first`
// into `out`, each in `room` (TextFileRowRoom for a record's longest
// fields): the common ones as PlainTextRows allows, the others by
// PutTextFileRow.
void PutTextRecordRows(OutputStream& out, const uint8_t* first, size_t count, size_t room, const TextFilesLayout& layout,
                       const PlainTextRows& rows, Text* storage, bool* marked);
