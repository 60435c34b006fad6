// The ansi files view for one uploader is the report xferby writes for that
// uploader, byte for byte: on the demo BBS (by handle and by user number)
// and on a generated host.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace {

std::string BinaryDir() {
  std::string xferstat = std::getenv("XFERSTAT_BINARY") != nullptr ? std::getenv("XFERSTAT_BINARY") : "./xferstat";
  return xferstat.substr(0, xferstat.rfind('/') + 1);
}

ProcessResult RunIn(const std::string& program, const std::string& cwd, const std::string& drive,
                    std::vector<std::string> args, const std::string& input = "") {
  ProcessOptions options;
  options.args = std::move(args);
  options.env = {{"XFERBY_DRIVE_C", drive}, {"XFERBY_NO_DELAY", "1"}};
  options.cwd = cwd;
  options.input = input;
  return RunProcess(program, options);
}

// xferby's report for the answers `keys`, and xferstat's ansi view for
// `selector`, written in the same fresh directory.
void ExpectSameReport(const std::string& drive, const std::string& keys, std::vector<std::string> selector) {
  std::string dir = MakeTempDir();
  ProcessResult xferby = RunIn(BinaryDir() + "xferby", dir, drive, {"C:\\BBS"}, keys);
  ASSERT_EQ(xferby.exit_code, 0) << xferby.out << xferby.err;
  std::vector<std::string> args = {"-q", "-f", "ansi", "-o", dir + "/XFERSTAT.TXT"};
  args.insert(args.end(), selector.begin(), selector.end());
  args.push_back("C:\\BBS");
  ProcessResult xferstat = RunIn(BinaryDir() + "xferstat", dir, drive, args);
  ASSERT_EQ(xferstat.exit_code, 0) << xferstat.err;
  std::string report = ReadHostFile(dir + "/XFERBY.TXT");
  ASSERT_GT(report.size(), 500u);
  EXPECT_EQ(ReadHostFile(dir + "/XFERSTAT.TXT"), report);
}

TEST(XferstatAnsiReport, IsXferbysReportOnTheDemoBbs) {
  std::string bbs = MakeTempDir();
  ASSERT_EQ(RunIn(BinaryDir() + "make_demo_bbs", "", "", {bbs}).exit_code, 0);
  ExpectSameReport(bbs + "/c", "H\nJOHN DOE\n", {"-u", "John Doe"});
  ExpectSameReport(bbs + "/c", "N\n5\n", {"-n", "5"});
  ExpectSameReport(bbs + "/c", "H\nSYSOP\n", {"--user", "SYSOP"});
}

TEST(XferstatAnsiReport, IsXferbysReportOnAGeneratedHost) {
  std::string bbs = MakeTempDir();
  ASSERT_EQ(RunIn(BinaryDir() + "tools/make_large_bbs", "", "", {bbs, "12", "300"}).exit_code, 0);
  ExpectSameReport(bbs + "/c", "H\nSAM SPADE\n", {"-u", "SAM SPADE"});
}

}  // namespace
