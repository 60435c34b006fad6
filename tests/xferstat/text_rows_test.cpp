// The text format writes a files-view line straight from the record; it
// must be the line its Entry builds from the copied fields, at every width,
// with and without colour, on entries whose fields are hostile to a fast
// path: control and high bytes, trailing blanks, doubled blanks, words
// longer than the column, fields at their longest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/fixture_writer.h"
#include "xferstat/formats.h"
#include "xferstat/output_stream.h"
#include "xferstat/views.h"

namespace {

std::vector<EntryFixture> Entries() {
  return {
      {"A.ZIP", "short", 1, "SAM SPADE"},
      {"", "", 0, ""},
      {"ABCDEFGH.ZIP", "a " + std::string(79, 'b'), 65535, std::string(46, 'U') + "   "},
      {"WORDS.TXT", "  word words  and more   words, then still more words until the field is full, ok.  ", 200,
       std::string(49, 'V')},
      {std::string("\x00\x01\x7f\xff", 4) + "NUL.ZIP", std::string("\x00 \x00  \xb0\xb1\xb2 tab\there\r\n", 20), 7,
       std::string("\x00 \xe1 ", 4)},
      {"BLANKS", std::string(81, ' '), 3, "    "},
      {"EXACT.ZIP", std::string(40, 'x') + " " + std::string(16, 'y'), 12, "Someone Else "},
      {"LONGWORD.ZIP", std::string(81, 'w'), 40, "a"},
      {"SIXDIGIT.ZIP", "a size of six digits", 1000, "b"},
  };
}

// The whole output of one entry written by `write`, then End (which shows
// the legend when a marked blank was met).
template <class Write>
std::string Written(int width, bool colour, Write write) {
  std::string text;
  OutputStream out(AppendToString, &text);
  FormatContext context;
  context.out = &out;
  context.colour = colour;
  context.width = width;
  std::unique_ptr<ReportFormat> format = MakeTextFormat(context);
  write(*format);
  format->End(Summary{});
  out.Flush();
  return text;
}

TEST(TextRows, LinesFromTheRecordAreTheLinesOfTheCopiedFields) {
  const AreaRef area{1, 2, "Area", "C:\\A.DIR"};
  const std::vector<EntryFixture> entries = Entries();
  const std::string records = ListingBytes(entries);
  for (size_t i = 0; i < entries.size(); ++i) {
    const FileFields fields = InPlaceFields(EntryRecord{reinterpret_cast<const uint8_t*>(records.data()) + i * kDirEntryBytes});
    const FileRow row{Text(fields.name), Text(fields.description), fields.bytes, Text(fields.uploader)};
    for (int width : {0, 1, 3, 5, 20, 30, 40, 56, 60, 80, 89, 90, 91, 120, 300}) {
      for (bool colour : {false, true}) {
        const std::string fast = Written(width, colour, [&](ReportFormat& f) { f.EntryFields(area, fields); });
        const std::string built = Written(width, colour, [&](ReportFormat& f) { f.Entry(area, row); });
        EXPECT_EQ(fast, built) << "entry " << i << ", width " << width << (colour ? ", colour" : "");
      }
    }
  }
}

}  // namespace
