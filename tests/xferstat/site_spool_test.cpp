// The spool of the uploader pages gives back every row grouped by key, each
// key's rows in the order added, however its passes are cut: by rows, by
// bytes, with keys that fit a pass together and keys larger than one.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dir_entry.h"
#include "platform/site_tree.h"
#include "tests/support/process_runner.h"
#include "xferstat/site_spool.h"

namespace {

struct Added {
  uint32_t key, area;
  uint16_t blocks;
  std::string name, description;
};

// A listing's record of `row`.
std::vector<uint8_t> Record(const Added& row) {
  std::vector<uint8_t> record(kDirEntryBytes, 0);
  record[kFileNameOffset] = static_cast<uint8_t>(row.name.size());
  std::memcpy(record.data() + kFileNameOffset + 1, row.name.data(), row.name.size());
  record[kDescriptionOffset] = static_cast<uint8_t>(row.description.size());
  std::memcpy(record.data() + kDescriptionOffset + 1, row.description.data(), row.description.size());
  record[kBlocksOffset] = static_cast<uint8_t>(row.blocks);
  record[kBlocksOffset + 1] = static_cast<uint8_t>(row.blocks >> 8);
  return record;
}

TEST(EntrySpool, GivesEveryRowByKeyInTheOrderAddedHoweverThePassesAreCut) {
  // Key 2 holds most rows and long ones; key 1 has none; keys 0 and 3 few.
  std::vector<Added> added;
  for (uint32_t i = 0; i < 40; ++i) {
    const uint32_t key = i % 5 == 0 ? 0 : i % 7 == 0 ? 3 : 2;
    added.push_back({key, i / 10, static_cast<uint16_t>(i * 300), "F" + std::to_string(i) + ".ZIP",
                     std::string(i % 3 == 0 ? 80 : i % 17, 'a' + static_cast<char>(i % 26))});
  }
  std::vector<uint64_t> key_rows(4);
  for (const Added& a : added) ++key_rows[a.key];
  std::vector<Added> want;
  for (uint32_t k = 0; k < 4; ++k)
    for (const Added& a : added)
      if (a.key == k) want.push_back(a);

  struct Cut {
    size_t rows, bytes;
  };
  for (const Cut cut : {Cut{SIZE_MAX, EntrySpool::kBytesPerPass}, Cut{3, EntrySpool::kBytesPerPass}, Cut{1, 1 << 20},
                        Cut{SIZE_MAX, 400}, Cut{SIZE_MAX, 1}}) {
    SCOPED_TRACE(std::to_string(cut.rows) + " rows, " + std::to_string(cut.bytes) + " bytes a pass");
    SiteTree tree;
    ASSERT_EQ(BeginSiteTree(MakeTempDir() + "/site", &tree), 0);
    EntrySpool spool(cut.rows, cut.bytes);
    ASSERT_EQ(spool.Open(tree), 0);
    for (const Added& a : added) spool.Add(a.key, a.area, Record(a).data());
    std::vector<Added> got;
    ASSERT_EQ(spool.ForEachByKey(key_rows,
                                 [&](const SpoolRow& r) {
                                   got.push_back({r.key, r.area, static_cast<uint16_t>(r.bytes / kBlockBytes),
                                                  std::string(r.name), std::string(r.description)});
                                 }),
              0);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].key, want[i].key);
      EXPECT_EQ(got[i].area, want[i].area);
      EXPECT_EQ(got[i].blocks, want[i].blocks);
      EXPECT_EQ(got[i].name, want[i].name);
      EXPECT_EQ(got[i].description, want[i].description);
    }
    DiscardSiteTree(tree);
  }
}

}  // namespace
