// A tree published over an old one: each file is what was given to it,
// whether it equals the old file, starts as it does, is shorter or longer;
// only the equal ones keep the old file's times; a file the tree shares
// with a name outside it is never shared with the new tree.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/site_tree.h"
#include "tests/support/process_runner.h"

namespace {

constexpr time_t kOldTime = 1000000000;

void PutFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  const struct timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Bytes long enough to span more than one compared chunk.
std::string Long(char c, size_t n = 150 * 1024) { return std::string(n, c); }

struct Case {
  const char* name;
  std::string old_bytes;
  std::vector<std::string> pieces;  // given in these writes
  bool keeps_times;
};

TEST(SiteTree, EachFileHoldsItsBytesAndOnlyEqualOnesKeepTheirTimes) {
  const std::string big = Long('a') + "tail";
  const std::vector<Case> cases = {
      {"same", big, {big.substr(0, 70000), big.substr(70000)}, true},
      {"same-whole", "page", {"page"}, true},
      {"empty", "", {}, true},
      {"differs-late", big, {big.substr(0, 100000), big.substr(100000, 50000) + "TAIL!"}, false},
      {"differs-first", "abc", {"xbc"}, false},
      {"shorter", big, {big.substr(0, 120000)}, false},
      {"longer", "abc", {"abc", "d"}, false},
      {"new", "", {"fresh"}, false},
  };
  const std::string parent = MakeTempDir(), dir = parent + "/site";
  ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0777), 0);
  for (const Case& c : cases)
    if (std::string(c.name) != "new") PutFile(dir + "/sub/" + c.name, c.old_bytes);

  SiteTree tree;
  ASSERT_EQ(BeginSiteTree(dir, &tree), 0);
  for (const Case& c : cases) {
    SiteFile file;
    ASSERT_EQ(CreateSiteFile(tree, std::string("sub/") + c.name, &file), 0);
    for (const std::string& piece : c.pieces)
      ASSERT_EQ(WriteSiteFileBytes(tree, file, piece.data(), piece.size()), 0) << c.name;
    ASSERT_EQ(FinishSiteFile(tree, file), 0) << c.name;
  }
  ASSERT_EQ(PublishSiteTree(tree), 0);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string want;
    for (const std::string& piece : c.pieces) want += piece;
    const std::string path = dir + "/sub/" + c.name;
    EXPECT_EQ(ReadHostFile(path), want);
    EXPECT_EQ(StatOf(path).st_mtim.tv_sec == kOldTime, c.keeps_times);
  }
}

TEST(SiteTree, AFileWithANameOutsideTheTreeIsCopiedNotShared) {
  const std::string parent = MakeTempDir(), dir = parent + "/site";
  ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
  PutFile(dir + "/page", "same bytes");
  ASSERT_EQ(::link((dir + "/page").c_str(), (parent + "/outside").c_str()), 0);
  PutFile(dir + "/alone", "same bytes");
  const ino_t alone = StatOf(dir + "/alone").st_ino;

  SiteTree tree;
  ASSERT_EQ(BeginSiteTree(dir, &tree), 0);
  for (const char* name : {"page", "alone"}) ASSERT_EQ(WriteSiteFile(tree, name, "same bytes", 10), 0);
  ASSERT_EQ(PublishSiteTree(tree), 0);

  const struct stat page = StatOf(dir + "/page"), outside = StatOf(parent + "/outside");
  EXPECT_NE(page.st_ino, outside.st_ino);
  EXPECT_EQ(page.st_mtim.tv_sec, kOldTime);
  EXPECT_EQ(ReadHostFile(dir + "/page"), "same bytes");
  // A file of the tree alone is taken over as it is, with no second name left.
  EXPECT_EQ(StatOf(dir + "/alone").st_ino, alone);
  EXPECT_EQ(StatOf(dir + "/alone").st_nlink, 1u);
}

}  // namespace
