// The outputs meant for people keep to their width: every line of every
// view in ansi fits a bulletin screen of 80 columns (79 characters), and in
// text the width asked for, on the small host and on one whose fields are
// all as long as their rooms allow. Descriptions wrap at blanks under their
// column with nothing lost, and keys that differ by a trailing blank are
// told apart where a person reads them.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/xferstat/xferstat_host.h"

namespace {

// Every field at its longest: a 39-character title, 12-character names,
// 81-character descriptions (one whose first word is a letter, so the
// report's continuation line takes 76), 49-character uploaders that end in
// blanks, the largest size; the same names in two areas.
void AddLongHost(MemoryFileSystem& fs) {
  AddStatus(fs);
  const std::string dir = "C:\\" + std::string(60, 'D') + "\\";
  fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT",
             AreaListBytes({{std::string(20, 'T') + " and a long title", "LONGNAME", dir, 0, 254},
                            {"Second", "SECOND", "C:\\S\\", 0, 254},
                            {"Gone", "GONE", dir, 0, 0}}));
  const std::vector<EntryFixture> entries = {
      {"ABCDEFGH.ZIP", "a " + std::string(79, 'b'), 65535, std::string(46, 'U') + "   "},
      {"IJKLMNOP.ZIP", "word words and more words, then still more words until the field is full, ok.", 65535,
       std::string(49, 'V')},
      {"SAME.ZIP", "one", 1, "SAM SPADE "},
      {"SAME.ZIP", "two", 2, "SAM SPADE"},
  };
  fs.AddFile(dir + "LONGNAME.DIR", ListingBytes(entries));
  fs.AddFile("C:\\S\\SECOND.DIR", ListingBytes(entries));
}

std::string Output(void (*add_host)(MemoryFileSystem&), std::vector<std::string> args) {
  MemoryFileSystem fs;
  add_host(fs);
  args.push_back("-q");
  args.push_back("C:\\BBS");
  return RunOnHost(fs, args).out;
}

std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (size_t at = 0, next; at < text.size(); at = next + end.size()) {
    next = text.find(end, at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
  }
  return lines;
}

size_t Utf8Columns(const std::string& line) {
  size_t n = 0;
  for (unsigned char c : line) n += (c & 0xC0) != 0x80;
  return n;
}

std::string WithoutColours(const std::string& line) {
  static const std::regex sgr("\x1b\\[[0-9;]*m");
  return std::regex_replace(line, sgr, "");
}

struct HostCase {
  const char* name;
  void (*add)(MemoryFileSystem&);
};
const HostCase kHosts[] = {{"small", AddSmallHost}, {"long", AddLongHost}};
const std::vector<std::vector<std::string>> kViews = {
    {}, {"--top", "0"}, {"--areas"}, {"--dupes"}, {"-m", "*"}, {"-u", "SAM SPADE"}};

TEST(XferstatLayout, AnsiFitsABulletinScreen) {
  for (const HostCase& host : kHosts)
    for (const auto& view : kViews) {
      std::vector<std::string> args = view;
      args.insert(args.end(), {"-f", "ansi"});
      const std::string out = Output(host.add, args);
      ASSERT_GT(out.size(), 200u);
      for (const std::string& line : Lines(out, "\r\n"))
        EXPECT_LE(WithoutColours(line).size(), 79u) << host.name << " " << ::testing::PrintToString(view) << "\n"
                                                    << line;
    }
}

TEST(XferstatLayout, TextKeepsToItsWidth) {
  for (const HostCase& host : kHosts)
    for (const auto& view : kViews)
      for (int width : {80, 100, 132}) {
        std::vector<std::string> args = view;
        if (width != 80) args.insert(args.end(), {"--width", std::to_string(width)});  // 80: the default off a terminal
        args.insert(args.end(), {"--color", "always"});
        const std::string out = Output(host.add, args);
        for (const std::string& line : Lines(out, "\n"))
          EXPECT_LT(Utf8Columns(WithoutColours(line)), static_cast<size_t>(width))
              << host.name << " " << ::testing::PrintToString(view) << " width " << width << "\n" << line;
      }
}

// A long description comes out whole: its pieces, joined by blanks, are
// the description; at width 0 it is on its entry's line.
TEST(XferstatLayout, TextWrapsDescriptionsAtBlanksUnderTheirColumn) {
  const std::string description = "word words and more words, then still more words until the field is full, ok.";
  const std::vector<std::string> lines = Lines(Output(AddLongHost, {"-g", "127", "-a", "Second"}), "\n");
  size_t first = 0;
  while (first < lines.size() && lines[first].find("IJKLMNOP.ZIP") == std::string::npos) ++first;
  ASSERT_LT(first + 1, lines.size());
  // The uploader fills its column, so the description starts under the line.
  const size_t column = lines[first + 1].find_first_not_of(' ');
  std::string joined;
  for (size_t i = first + 1; i < lines.size() && lines[i].find_first_not_of(' ') == column; ++i)
    joined += (joined.empty() ? "" : " ") + lines[i].substr(column);
  EXPECT_EQ(joined, description.substr(0, 78));

  const std::string whole = Output(AddLongHost, {"--width", "0", "-a", "Second"});
  EXPECT_NE(whole.find(std::string(49, 'V') + "  " + description.substr(0, 78) + "\n"), std::string::npos) << whole;
}

// SAM SPADE and SAM SPADE with a blank after it are two keys that print
// alike: the blank is shown, and the legend says what shows it.
TEST(XferstatLayout, KeysThatPrintAlikeAreToldApart) {
  const std::string marker = "\xe2\x90\xa3";  // U+2423
  const std::string top = Output(AddLongHost, {"--top", "0", "-a", "Second"});
  EXPECT_NE(top.find("SAM SPADE" + marker + " "), std::string::npos) << top;
  EXPECT_NE(top.find("SAM SPADE  "), std::string::npos) << top;
  EXPECT_NE(top.find(marker + " stands for a blank at the end of an uploader's name"), std::string::npos) << top;
  const std::string ansi = Output(AddLongHost, {"--dupes", "-f", "ansi"});
  EXPECT_NE(ansi.find("SAM SPADE\x1b[41m \x1b[40m"), std::string::npos);
  EXPECT_NE(ansi.find("a blank at the end of a name"), std::string::npos);
  const std::string html = Output(AddLongHost, {"--top", "0", "-f", "html"});
  EXPECT_NE(html.find(">SAM SPADE" + marker + "<"), std::string::npos);
  EXPECT_NE(html.find(marker + " stands for a blank"), std::string::npos);
  // Without such a key there is no legend.
  EXPECT_EQ(Output(AddSmallHost, {"--top", "0"}).find(marker), std::string::npos);
}

}  // namespace
