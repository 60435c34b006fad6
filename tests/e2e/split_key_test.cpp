// An extended key whose 0 and second code come in separate reads of a
// pipe: the pair is still one key, which the handle field ignores.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/expected_report.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

TEST(ScriptedKeys, ExtendedKeySplitAcrossReadsIsOneKey) {
  std::string root = MakeTempDir();
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0}));
  WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({{"Uploads", "UPLOADS", "C:\\FILES\\"}}));
  WriteHostFile(root + "/c/FILES/UPLOADS.DIR", ListingBytes({{"README.TXT", "Read me first", 2, "AB"}}));

  // F1 is 0, 59 (";"): the 0 ends the first write, ";" starts the second.
  ProcessOptions options;
  options.args = {"-c", "(printf 'H\\nA\\0'; sleep 0.3; printf ';B\\n') | \"$XFERBY\" 'C:\\BBS'"};
  options.env = {{"XFERBY", XferbyBinary()}, {"XFERBY_DRIVE_C", root + "/c"}, {"XFERBY_NO_DELAY", "1"}};
  options.cwd = root;
  ProcessResult r = RunProcess("/bin/sh", options);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  std::string report = ReadHostFile(root + "/XFERBY.TXT");
  EXPECT_TRUE(report.starts_with(expected_report::Header("Ab"))) << report;
  EXPECT_EQ(report.find("A;B"), std::string::npos) << "the second code reached the field";
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace
