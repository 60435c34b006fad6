// The hosts the project writes for people to try: the demo BBS of `make run`
// and the benchmark's generated host both hold file names found twice, so
// `--dupes` shows something on them; the generator answers --help itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace {

std::string BinaryDir() {
  const std::string xferstat = XferstatBinary();
  return xferstat.substr(0, xferstat.rfind('/') + 1);
}

ProcessResult Dupes(const std::string& bbs) {
  ProcessOptions options;
  options.args = {"-q", "--dupes", "-f", "csv", "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", bbs + "/c"}};
  return RunProcess(XferstatBinary(), options);
}

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(GeneratedHosts, TheDemoBbsHasOneNameTwice) {
  const std::string bbs = MakeTempDir();
  ProcessOptions writer;
  writer.args = {bbs};
  ASSERT_EQ(RunProcess(BinaryDir() + "make_demo_bbs", writer).exit_code, 0);
  ProcessResult run = Dupes(bbs);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "name,group,area,title,uploader,bytes\r\n"
            "README.TXT,0,0,New Uploads,JOHN DOE,256\r\n"
            "README.TXT,1,2,Text Files,SYSOP,256\r\n"
            ",1,1,CD-ROM Shelf,C:\\FILES\\CDROM\\CDROM.DIR: missing,\r\n");
}

// Four areas of 500 entries: two names in each pair of areas, each in both.
TEST(GeneratedHosts, TheBenchmarkHostHasNamesInPairsOfAreas) {
  const std::string bbs = MakeTempDir();
  ProcessOptions writer;
  writer.args = {bbs, "4", "500"};
  ASSERT_EQ(RunProcess(BinaryDir() + "tools/make_large_bbs", writer).exit_code, 0);
  ProcessResult run = Dupes(bbs);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Lines(run.out), 1u + 2 * 2 * 2) << run.out;
  writer.args = {bbs + "/one", "1", "500"};
  ASSERT_EQ(RunProcess(BinaryDir() + "tools/make_large_bbs", writer).exit_code, 0);
  EXPECT_EQ(Dupes(bbs + "/one").exit_code, 1) << "one area has no pair";
}

TEST(GeneratedHosts, TheGeneratorPrintsItsUsageForHelp) {
  const std::string dir = MakeTempDir();
  for (const char* help : {"--help", "-h"}) {
    ProcessOptions options;
    options.args = {help};
    options.cwd = dir;
    ProcessResult run = RunProcess(BinaryDir() + "tools/make_large_bbs", options);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.rfind("usage: make_large_bbs DIR", 0), 0u) << run.out;
  }
  ProcessOptions typo;
  typo.args = {"--hlep"};
  typo.cwd = dir;
  EXPECT_EQ(RunProcess(BinaryDir() + "tools/make_large_bbs", typo).exit_code, 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "an option was taken for a host to write";
}

}  // namespace
