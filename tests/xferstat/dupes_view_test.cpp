// dupes on a host of thousands of names, enough for the name table to grow
// many times: every name met twice or more, in byte order, with every
// place in walk order, against a count made here with a map.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/xferstat/xferstat_host.h"

namespace {

constexpr int kAreas = 3;
constexpr int kEntriesPerArea = 3000;

struct Place {
  int area;
  std::string uploader;
  int blocks;
};

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

// Entry i of area a: names repeat within and across areas, in either
// case, some with bytes 0x80 and above that sort after every ASCII name.
EntryFixture Entry(int a, int i) {
  const int n = (i * 7 + a * 1000) % 5000;
  std::string name = "F" + std::to_string(n) + ((n + a) % 3 == 0 ? ".zip" : ".ZIP");
  if (n % 11 == 0) name = "\x82" + name.substr(1);
  // Uploaders alike in their first letters, their length or all but
  // their case, one at the longest.
  static const std::string kUploaders[] = {"Ann Lee",    "bob",        "Sam Spadex", "Sam Spadey", "SAM SPADEX",
                                           "Sam Spader", std::string(48, 'L') + "x", std::string(48, 'L') + "y"};
  return {name, "d", static_cast<uint16_t>(1 + (i % 50)), kUploaders[(i * 5 + a) % 8]};
}

void AddManyNamesHost(MemoryFileSystem& fs) {
  AddStatus(fs);
  std::vector<AreaFixture> areas;
  for (int a = 0; a < kAreas; ++a) {
    const std::string name = "AREA" + std::to_string(a);
    areas.push_back({"T" + std::to_string(a), name, "C:\\F\\", 0, 0});
    std::vector<EntryFixture> entries;
    for (int i = 0; i < kEntriesPerArea; ++i) entries.push_back(Entry(a, i));
    fs.AddFile("C:\\F\\" + name + ".DIR", ListingBytes(entries));
  }
  fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT", AreaListBytes(areas));
}

TEST(XferstatDupes, ThousandsOfNamesGiveEveryRepeatedNameInByteOrderWithItsPlacesInWalkOrder) {
  std::map<std::string, std::vector<Place>> places;  // std::string orders as the bytes do
  for (int a = 0; a < kAreas; ++a)
    for (int i = 0; i < kEntriesPerArea; ++i) {
      const EntryFixture e = Entry(a, i);
      places[Upper(e.file_name)].push_back({a, Upper(e.uploader), e.blocks});
    }
  std::string want = "name,group,area,title,uploader,bytes\r\n";
  size_t repeated = 0;
  for (const auto& [name, list] : places) {
    if (list.size() < 2) continue;
    ++repeated;
    for (const Place& p : list)
      want += (name[0] == '\x82' ? "\xC3\xA9" + name.substr(1) : name) + ",0," + std::to_string(p.area) + ",T" +
              std::to_string(p.area) + "," + p.uploader + "," + std::to_string(p.blocks * 128) + "\r\n";
  }
  ASSERT_GT(repeated, 1000u);
  EXPECT_EQ(RunQuietOn(AddManyNamesHost, {"--dupes", "-f", "csv"}), want);
}

}  // namespace
