// json, jsonl and csv read back (and html rows checked) on a host whose text holds every byte:
// quotes, commas, backslashes, CR, LF, ESC, 0x00-0x1F, 0x7F, 0x80-0xFF.
// Every field must come back as the decoded host text, whole.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/xferstat/csv_reader.h"
#include "tests/xferstat/xferstat_host.h"
#include "text/cp437.h"
#include "xferstat/html_table.h"
#include "text/text_helpers.h"

namespace {

using nlohmann::json;

// Runs xferstat on an in-memory host whose texts hold every byte value, then reads the output back
// with a parser and compares it with the host's own text decoded from code page 437. Entries() is
// the shared table: AddHostileHost writes it into the host files and the tests take their expected
// values from it, so one edit changes both sides. Totals, ranking order and the duplicate count
// are written out by hand in the tests and must be changed with the table. Two csv tests build
// small hosts of their own, with texts that look like formulas.
std::string Bytes(int from, int to) {
  std::string s;
  // The counter is an int, so a range that ends at 0xFF stops; an 8-bit counter would wrap to 0
  // and run on.
  for (int b = from; b <= to; ++b) s += static_cast<char>(b);
  return s;
}

struct HostileEntry {
  std::string name, description, uploader;
  uint16_t blocks;
};

// The literal is split after \x03 because a hex escape takes in all hex digits that follow it, and
// would swallow the 4.
const std::string kTitle = "Q\"uo,te\\ \x1b[31m\r\n\x03" "4x\x7f\xff";  // 0x03 4 is a colour code
const std::vector<HostileEntry>& Entries() {
  // The four descriptions cover 0x00-0xFF between them. Names 3 and 4 differ in case alone, as do
  // uploaders 1 and 3, which the dupes and ranking test relies on. The second name gives its
  // length, 7, because a plain literal would end at its leading NUL.
  static const std::vector<HostileEntry> entries = {
      {"A\"B,C\\D\r\n.E", Bytes(0x00, 0x50), "Ev\"il, \x1b[2J\r\nUser\\", 1},
      {std::string("\x00\x01\x1f\x7f.\x80\xff", 7), Bytes(0x51, 0xA1), "\x80\x9b\xff", 2},
      {"NAME.ZIP", Bytes(0xA2, 0xF2), "Ev\"il, \x1B[2J\r\nuser\\", 3},
      {"name.zip", Bytes(0xF3, 0xFF) + "\",\\\r\n\"\"", "plain", 4},
  };
  return entries;
}

void AddHostileHost(MemoryFileSystem& fs) {
  AddStatus(fs);
  // The group sits above bit 0 of the last field: 2 << 1 is 4, which the views report as group 2.
  fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT", AreaListBytes({{kTitle, "EVIL", "C:\\EVIL\\", 0, 2 << 1}}));
  std::vector<EntryFixture> fixtures;
  // EntryFixture takes the blocks before the uploader, unlike HostileEntry.
  for (const HostileEntry& e : Entries()) fixtures.push_back({e.name, e.description, e.blocks, e.uploader});
  fs.AddFile("C:\\EVIL\\EVIL.DIR", ListingBytes(fixtures));
}

std::string Decoded(const std::string& cp437) { return Cp437StringToUtf8(cp437); }
// Colour codes are stripped from the host bytes before decoding, because decoding turns control
// bytes such as 0x03 into glyphs.
std::string Title() { return Decoded(StripColourCodes(kTitle)); }

std::string RunHostile(const std::vector<std::string>& args) { return RunQuietOn(AddHostileHost, args); }

void ExpectFile(const json& f, const HostileEntry& e) {
  EXPECT_EQ(f.at("name").get<std::string>(), Decoded(e.name));
  EXPECT_EQ(f.at("description").get<std::string>(), Decoded(e.description));
  EXPECT_EQ(f.at("uploader").get<std::string>(), Decoded(e.uploader));
  // Sizes are stored in blocks of 128 bytes, so the entry with 3 blocks reads back as 384.
  EXPECT_EQ(f.at("bytes").get<int64_t>(), e.blocks * 128);
}

TEST(XferstatParseBack, JsonFilesViewGivesEveryFieldBack) {
  // The parse is a check in itself: it throws on a raw control byte inside a string and on bytes
  // that are not UTF-8.
  json doc = json::parse(RunHostile({"-f", "json"}));
  EXPECT_EQ(doc.at("version"), 1);
  ASSERT_EQ(doc.at("areas").size(), 1u);
  const json& area = doc.at("areas")[0];
  EXPECT_EQ(area.at("title").get<std::string>(), Title());
  EXPECT_EQ(area.at("listing").get<std::string>(), "C:\\EVIL\\EVIL.DIR");
  EXPECT_EQ(area.at("group"), 2);
  // Stops here on a wrong count, since the loop below indexes a const array, which has no bounds
  // check.
  ASSERT_EQ(area.at("files").size(), Entries().size());
  for (size_t i = 0; i < Entries().size(); ++i) ExpectFile(area.at("files")[i], Entries()[i]);
  EXPECT_EQ(doc.at("total_files"), 4);
  // 1 + 2 + 3 + 4 blocks are 10, and 10 * 128 is 1280.
  EXPECT_EQ(doc.at("total_bytes"), 1280);
}

TEST(XferstatParseBack, JsonlLinesEachParseAndTheLastIsTheSummary) {
  std::istringstream lines(RunHostile({"-f", "jsonl"}));
  std::vector<json> objects;
  // A line feed of the host written raw would cut a record in two, and parsing the first half
  // would throw.
  for (std::string line; std::getline(lines, line);) objects.push_back(json::parse(line));
  ASSERT_EQ(objects.size(), Entries().size() + 1);
  for (size_t i = 0; i < Entries().size(); ++i) {
    EXPECT_EQ(objects[i].at("type"), "file");
    EXPECT_EQ(objects[i].at("title").get<std::string>(), Title());
    ExpectFile(objects[i], Entries()[i]);
  }
  EXPECT_EQ(objects.back().at("type"), "summary");
  EXPECT_EQ(objects.back().at("total_files"), 4);
}

TEST(XferstatParseBack, JsonTopAndDupesGiveTheKeysBack) {
  json top = json::parse(RunHostile({"-f", "json", "--top", "0"}));
  std::vector<std::string> keys;
  for (const json& row : top.at("uploaders")) keys.push_back(row.at("uploader").get<std::string>());
  // The two uploaders that differ only in case are one key; the ranking
  // puts it first (two files), then the others by bytes.
  std::vector<std::string> expected = {Decoded(UpperCase(Entries()[0].uploader)), Decoded("PLAIN"),
                                       Decoded(UpperCase(Entries()[1].uploader))};
  // Order counts here: PLAIN has 4 * 128 = 512 bytes and so stands before the last key with 256.
  EXPECT_EQ(keys, expected);
  json dupes = json::parse(RunHostile({"-f", "json", "--dupes"}));
  ASSERT_EQ(dupes.at("dupes").size(), 1u);
  EXPECT_EQ(dupes.at("dupes")[0].at("name"), "NAME.ZIP");
  EXPECT_EQ(dupes.at("dupes")[0].at("places").size(), 2u);
}

TEST(XferstatParseBack, CsvGivesEveryFieldBack) {
  std::vector<std::vector<std::string>> rows;
  ASSERT_TRUE(ReadCsv(RunHostile({"-f", "csv"}), &rows));
  ASSERT_EQ(rows.size(), Entries().size() + 1);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"group", "area", "title", "file", "bytes", "uploader", "description"}));
  // No text in the table starts with =, +, - or @, so the decoded fields are expected without an
  // added apostrophe.
  for (size_t i = 0; i < Entries().size(); ++i) {
    const HostileEntry& e = Entries()[i];
    EXPECT_EQ(rows[i + 1], (std::vector<std::string>{"2", "0", Title(), Decoded(e.name), std::to_string(e.blocks * 128),
                                                     Decoded(e.uploader), Decoded(e.description)}));
  }
}

// Text a caller typed that a spreadsheet would run as a formula comes back
// with one leading apostrophe and otherwise whole; numbers stay numbers.
TEST(XferstatParseBack, CsvTextCellsNeverStartAFormula) {
  auto add_host = [](MemoryFileSystem& fs) {
    AddStatus(fs);
    // The four formula starts =, +, - and @ are spread over title, file, uploader and description,
    // so each text column is tried.
    fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT", AreaListBytes({{"=1+1", "F", "C:\\F\\", 0, 0}}));
    fs.AddFile("C:\\F\\F.DIR", ListingBytes({{"=SUM(1).ZIP", "=HYPERLINK(\"http://evil\",\"click\")", 1, "+CMD"},
                                              {"-2.TXT", "@A1", 2, "plain"},
                                              {"OK.TXT", "a=b, -c", 3, "-"}}));
  };
  std::vector<std::vector<std::string>> rows;
  ASSERT_TRUE(ReadCsv(RunQuietOn(add_host, {"-f", "csv"}), &rows));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "0", "'=1+1", "'=SUM(1).ZIP", "128", "'+CMD",
                                               "'=HYPERLINK(\"http://evil\",\"click\")"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"0", "0", "'=1+1", "'-2.TXT", "256", "plain", "'@A1"}));
  // An = or - past the first character is left alone; the uploader that is a bare - gets the
  // apostrophe.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"0", "0", "'=1+1", "OK.TXT", "384", "'-", "a=b, -c"}));
  ASSERT_TRUE(ReadCsv(RunQuietOn(add_host, {"-f", "csv", "--top", "0"}), &rows));
  // Each uploader has one file, so bytes decide the order and - leads with 3 * 128 = 384.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "'-", "1", "384", "1"}));
}

// A host byte of TAB or CR is written as its glyph, so it starts no formula.
TEST(XferstatParseBack, CsvHostTabAndCrBytesAreGlyphsNotFormulaStarts) {
  auto add_host = [](MemoryFileSystem& fs) {
    AddStatus(fs);
    fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT", AreaListBytes({{"\tT", "F", "C:\\F\\", 0, 0}}));
    fs.AddFile("C:\\F\\F.DIR", ListingBytes({{"\r.ZIP", "\tx", 1, "\rU"}}));
  };
  std::vector<std::vector<std::string>> rows;
  ASSERT_TRUE(ReadCsv(RunQuietOn(add_host, {"-f", "csv"}), &rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"0", "0", Decoded("\tT"), Decoded("\r.ZIP"), "128", Decoded("\rU"),
                                               Decoded("\tx")}));
}

// The page writes a file's row straight from the record; it must be the
// row the table builder makes of the decoded fields.
TEST(XferstatParseBack, HtmlFileRowsAreTheTableRowsOfTheDecodedFields) {
  const std::vector<HtmlColumn> columns = {
      {"File", false}, {"Size", true}, {"Uploader", false}, {"Description", false}};
  const std::string page = RunHostile({"-f", "html"});
  for (const HostileEntry& e : Entries()) {
    std::string row;
    // The cells must stand in the order of the columns above.
    AppendTableRow(row, columns,
                   {TextCell(Decoded(e.name)), SizeCell(e.blocks * 128u), TextCell(Decoded(e.uploader)),
                    TextCell(Decoded(e.description))});
    EXPECT_NE(page.find(row), std::string::npos) << row;
  }
}

TEST(XferstatParseBack, TextAndCsvHoldNoControlByteFromTheHost) {
  for (const char* format : {"text", "csv", "json", "jsonl"}) {
    std::string out = RunHostile({"-f", format});
    // The bytes are taken as unsigned, or those of UTF-8 sequences would be negative and fail the
    // comparison with 0x20.
    for (unsigned char c : out)
      EXPECT_TRUE(c >= 0x20 || c == '\n' || c == '\r') << format << " holds byte " << static_cast<int>(c);
  }
}

}  // namespace
