// The entries dupes keeps and the names it finds repeated, with hashes
// chosen here: names that share a hash but not their bytes, lists longer
// than one chunk, and the key taken from a record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "text/upper_word.h"
#include "xferstat/dupe_names.h"

namespace {

// A name may hold zero bytes and must fit the twelve of DupeEntry's name field, where RepeatedOf
// copies all of it.
struct Kept {
  std::string name;
  uint64_t hash;
};

// The repeated names as "NAME:i,j;" in the order given, each with its entries' indices.
std::string RepeatedOf(const std::vector<Kept>& kept) {
  DupeEntries entries;
  for (size_t i = 0; i < kept.size(); ++i) {
    DupeEntry& e = entries.Add(kept[i].hash);
    // Zeroed first, so "AB" and "AB\0" leave the same bytes in the field and only the length tells
    // them apart.
    std::memset(e.name, 0, sizeof e.name);
    std::memcpy(e.name, kept[i].name.data(), kept[i].name.size());
    e.length = static_cast<uint8_t>(kept[i].name.size());
    // The index stands in for an uploader, so the loop below can tell that an index in the result
    // leads to the entry added at that place.
    e.uploader = static_cast<int32_t>(i);
    e.blocks = 0;
  }
  const RepeatedNames repeated = entries.Repeated();
  std::string out;
  for (size_t g = 0; g < repeated.size(); ++g) {
    out += std::string(entries[repeated.entries[repeated.starts[g]]].Name()) + ":";
    // Group g runs from starts[g] up to but not including starts[g + 1], so starts needs one bound
    // more than there are groups.
    for (uint32_t i = repeated.starts[g]; i < repeated.starts[g + 1]; ++i) {
      EXPECT_EQ(entries[repeated.entries[i]].uploader, static_cast<int32_t>(repeated.entries[i]));
      out += (i > repeated.starts[g] ? "," : "") + std::to_string(repeated.entries[i]);
    }
    out += ";";
  }
  return out;
}

// `count` entries named N0, N1, ... with `hash`, then `tail` appended.
std::vector<Kept> Many(size_t count, uint64_t hash, std::vector<Kept> tail = {}) {
  std::vector<Kept> kept;
  // After 300 of these a tail of N0, N299 and N150 takes indices 300 to 302, hence N150:150,302 in
  // the table below.
  for (size_t i = 0; i < count; ++i) kept.push_back({"N" + std::to_string(i), hash});
  kept.insert(kept.end(), tail.begin(), tail.end());
  return kept;
}

// Hashes are made to collide, so matching on the hash alone would join A, B and C. For B A C B A A
// the result lists A with 1,4,5 before B with 0,3 and leaves out C, which occurs once.
TEST(DupeEntries, FindsRepeatedNamesByTheirBytesWhateverTheirHashesShare) {
  const uint64_t top = uint64_t{1} << 63;  // another list, the same low bits
  const struct {
    const char* what;
    std::vector<Kept> kept;
    std::string want;
  } cases[] = {
      {"nothing kept", {}, ""},
      {"one name once", {{"A.ZIP", 7}}, ""},
      {"equal hashes, unequal names", {{"A", 0}, {"B", 0}, {"C", 0}}, ""},
      {"names interleaved in one hash", {{"B", 0}, {"A", 0}, {"C", 0}, {"B", 0}, {"A", 0}, {"A", 0}}, "A:1,4,5;B:0,3;"},
      {"same low bits in two lists", {{"X", 5}, {"Y", 5 | top}, {"X", 5}}, "X:0,2;"},
      {"a name and its prefix with a zero", {{std::string("AB\0", 3), 1}, {"AB", 1}, {"AB", 1}}, "AB:1,2;"},
      {"names of twelve bytes", {{"ABCDEFGH.ZIP", 9}, {"ABCDEFGH.ZIQ", 9}, {"ABCDEFGH.ZIP", 9}}, "ABCDEFGH.ZIP:0,2;"},
      {"byte order, high bytes last", {{"\x82" "A", 3}, {"Z", 4}, {"Z", 4}, {"\x82" "A", 3}}, "Z:1,2;\x82" "A:0,3;"},
      {"hundreds in one list, repeated across chunks", Many(300, 11, {{"N0", 11}, {"N299", 11}, {"N150", 11}}),
       "N0:0,300;N150:150,302;N299:299,301;"},
      {"two thousand names, one hash", Many(2000, 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RepeatedOf(c.kept), c.want) << c.what;
}

TEST(DupeEntries, ListsSpreadOverEveryTopBitStillFindTheirRepeats) {
  std::vector<Kept> kept;
  // Entries i and i + 1500 share name and hash. The multiplier is odd, so the products, wrapping
  // at 64 bits, differ for all 1500 names.
  for (uint64_t i = 0; i < 3000; ++i) kept.push_back({"F" + std::to_string(i % 1500), (i % 1500) * 0x9e3779b97f4a7c15ull});
  const std::string found = RepeatedOf(kept);
  for (const uint64_t i : {0ull, 1ull, 777ull, 1499ull})
    EXPECT_NE(found.find("F" + std::to_string(i) + ":" + std::to_string(i) + "," + std::to_string(i + 1500) + ";"),
              std::string::npos)
        << i;
  // Each group ends in one semicolon and no name holds one, so this counts the groups, beyond the
  // four samples looked up above.
  EXPECT_EQ(std::count(found.begin(), found.end(), ';'), 1500);
}

// Records of 16 bytes (the name field and three bytes past it).
std::vector<uint8_t> Record(uint8_t length, const std::string& bytes, uint8_t fill) {
  // The length is set apart from the bytes, so a record can claim 200 while its name has room for
  // twelve; fill covers whatever the bytes leave.
  std::vector<uint8_t> r(16, fill);
  r[0] = length;
  std::memcpy(r.data() + 1, bytes.data(), std::min<size_t>(bytes.size(), 15));
  return r;
}

TEST(DupeNameKey, IsTheNameUpperCasedAndCutToItsRoomWhateverFollowsIt) {
  const struct {
    const char* what;
    std::vector<uint8_t> a, b;
    bool same;
  } cases[] = {
      {"case", Record(5, "ab.zi", 0), Record(5, "AB.ZI", 0), true},
      {"bytes past the length", Record(5, "AB.ZIxxxxxx", 'x'), Record(5, "AB.ZI", 0), true},
      {"length past the room", Record(200, "ABCDEFGH.ZIPqqq", 'q'), Record(12, "ABCDEFGH.ZIP", 0), true},
      {"the last byte counts", Record(12, "ABCDEFGH.ZIP", 0), Record(12, "ABCDEFGH.ZIQ", 0), false},
      {"length", Record(2, "AB", 0), Record(3, std::string("AB\0", 3), 0), false},
      {"high bytes keep their case", Record(1, "\xe9", 0), Record(1, "\xc9", 0), false},
      {"empty", Record(0, "zzz", 'z'), Record(0, "", 0), true},
  };
  for (const auto& c : cases) {
    const DupeNameKey a = DupeNameKeyOf(c.a.data()), b = DupeNameKeyOf(c.b.data());
    EXPECT_EQ(a.low == b.low && a.high == b.high, c.same) << c.what;
    // Equal keys must hash alike; unequal keys may share a hash, so nothing is asked of theirs.
    if (c.same) {
      EXPECT_EQ(a.Hash(), b.Hash()) << c.what;
    }
  }
  DupeEntry e;
  DupeNameKeyOf(Record(200, "abcdefgh.zipQQQ", 'Q').data()).WriteTo(&e);
  EXPECT_EQ(e.Name(), "ABCDEFGH.ZIP");
  // The entry still holds the twelve bytes of the first name, so the nine zeros wanted below show
  // that WriteTo clears the rest of the field.
  DupeNameKeyOf(Record(3, "a.bCDEF", 'F').data()).WriteTo(&e);
  EXPECT_EQ(std::string(e.name, sizeof e.name), std::string("A.B", 3) + std::string(9, '\0'));
}

TEST(UpperCaseWord, UpperCasesEveryByteAsUpperCaseByteDoesInEveryPlace) {
  for (int b = 0; b < 256; ++b)
    for (int place = 0; place < 8; ++place) {
      const uint64_t others = 0x7a61404142617a7bull;  // 'a', 'z' and the bytes around them
      // Puts b in the byte at place, counted from the low end: at place 1 it replaces 0x7a. The
      // other seven stay, so a carry out of b's byte would show up in a neighbour.
      const uint64_t w = (others & ~(uint64_t{0xff} << 8 * place)) | static_cast<uint64_t>(b) << 8 * place;
      uint64_t want = 0;
      for (int i = 0; i < 8; ++i) want |= static_cast<uint64_t>(UpperCaseByte(static_cast<uint8_t>(w >> 8 * i))) << 8 * i;
      ASSERT_EQ(UpperCaseWord(w), want) << b << " at " << place;
    }
}

}  // namespace
