// The text format writes a files-view line straight from the record; it
// must be the line its Entry builds from the copied fields, at every width,
// with and without colour, on entries whose fields are hostile to a fast
// path: control and high bytes, trailing blanks, doubled blanks, words
// longer than the column, fields at their longest.

#include <gtest/gtest.h>

#include <random>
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

// Entries of the common kind and at its edges: words of every length
// single-spaced, fields at their columns' widths and one past, a blank
// or a byte to convert at the last place of a field, bytes past a field's
// length that are blanks or letters, length bytes past the room.
std::vector<EntryFixture> CommonEntries() {
  std::vector<EntryFixture> entries = {
      {"TWELVECHARS1", "x", 65535, std::string(20, 'U')},
      {"A", "one two", 1, std::string(24, 'W')},
      {"B", "one two", 1, std::string(21, 'W')},
      {"C", "one two", 1, std::string(25, 'W')},
      {"D", "last byte \x7f\x7f", 2, "Sam Spade"},
      {"E", "high byte at the end \xe9", 2, "Sam Spade"},
      {"F", "words", 2, "Sam \x01Spade"},
      {"G", "words", 2, "Sam Spade\x7f"},
      {"H", "words", 2, "Sam  Spade"},
      {"I\x1f", "words", 2, "Sam Spade"},
      {"J", " x", 3, "Sam Spade", ' '},
      {"K", "x ", 3, "Sam Spade", 'y'},
      {"L", std::string(78, 'a') + "  ", 4, "u", 'q'},
      {"M", std::string(77, 'a') + "  b", 4, "u", 'q'},
      {"N", std::string(64, 'a') + " " + std::string(13, 'b') + "\x01", 4, "u"},
      {"O", "text", 5, "Name", 'z', 200, 200, 200},
      {"P", "a b", 6, "", 'z'},
      {"R", std::string(70, 'r') + "\x80 zz", 78, "u"},
      {"S", "sizes either side of 10,000 bytes and of 1,000,000", 79, "u"},
      {"T", "sizes either side of 10,000 bytes and of 1,000,000", 7812, "u"},
      {"U", "sizes either side of 10,000 bytes and of 1,000,000", 7813, "u"},
      {"Q", "two  blanks   and three, then more words to wrap  at  last", 7, "Sam Spade"},
  };
  // Words of 1 to 14 letters single-spaced, cut anywhere up to the room.
  std::mt19937 random(24);
  for (int i = 0; i < 300; ++i) {
    std::string text;
    while (text.size() < 90) {
      text.append(1 + random() % 14, static_cast<char>('a' + random() % 26));
      text += ' ';
    }
    text.resize(1 + random() % kDescriptionRoom);
    entries.push_back({"W" + std::to_string(i) + ".ZIP", text, static_cast<uint16_t>(random()),
                       std::string(1 + random() % 24, 'n'), static_cast<uint8_t>(i % 2 ? ' ' : 'f')});
  }
  return entries;
}

// A run of records handed over at once must come out as each entry's
// line built from its copied fields, in order.
TEST(TextRows, ARunOfRecordsIsTheLinesOfItsEntries) {
  const AreaRef area{1, 2, "Area", "C:\\A.DIR"};
  std::vector<EntryFixture> entries = CommonEntries();
  for (const EntryFixture& hostile : Entries()) entries.push_back(hostile);
  const std::string records = ListingBytes(entries);
  const auto* first = reinterpret_cast<const uint8_t*>(records.data());
  for (int width : {0, 20, 60, 63, 64, 65, 80, 89, 90, 91, 94, 95, 100, 112, 113, 120, 200, 1000}) {
    for (bool colour : {false, true}) {
      const std::string fast = Written(width, colour, [&](ReportFormat& f) { f.EntryRecords(area, first, entries.size()); });
      const std::string built = Written(width, colour, [&](ReportFormat& f) {
        for (size_t i = 0; i < entries.size(); ++i) {
          const FileFields fields = InPlaceFields(EntryRecord{first + i * kDirEntryBytes});
          f.Entry(area, FileRow{Text(fields.name), Text(fields.description), fields.bytes, Text(fields.uploader)});
        }
      });
      ASSERT_EQ(fast, built) << "width " << width << (colour ? ", colour" : "");
    }
  }
}

}  // namespace
