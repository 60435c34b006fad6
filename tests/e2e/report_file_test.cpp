// How the report comes to be XFERBY.TXT: whatever stands at that name (a
// file, a link planted there, a hard link to a host file, a directory), the
// run writes a file of its own and renames it over the name, so nothing is
// written through a link and no other file changes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/expected_report.h"
#include "tests/e2e/tree_snapshot.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

namespace fs = std::filesystem;
using expected_report::Entry;
using expected_report::Header;
using expected_report::Section;
using expected_report::Totals;

// Drive C: is <root>/c; one area with one upload by JOHN DOE and one by
// ALICE. The program runs in <root>/run; <root>/outside stands for the
// rest of the machine (a file another user wants overwritten).
struct ReportBbs {
  std::string root = MakeTempDir();
  std::string run = root + "/run";
  std::string report = run + "/XFERBY.TXT";
  std::string users = root + "/c/BBS/DATA/USER.LST";
  std::string secret = root + "/outside/secret.txt";

  explicit ReportBbs(int areas = 1, int filler_entries = 0) {
    ::chmod(root.c_str(), 0755);  // an unprivileged run must reach the host files
    WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0}));
    WriteHostFile(users, UserListBytes({"", "SYSOP", "JOHN DOE", "ALICE"}));
    std::vector<AreaFixture> list(static_cast<size_t>(areas), AreaFixture{"Uploads", "UPLOADS", "C:\\FILES\\"});
    WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes(list));
    std::vector<EntryFixture> entries(static_cast<size_t>(filler_entries), EntryFixture{"OTHER.ZIP", "x", 1, "BOB"});
    entries.push_back({"README.TXT", "Read me first", 2, "JOHN DOE"});
    entries.push_back({"ALICE.ZIP", "Hers", 4, "ALICE"});
    WriteHostFile(root + "/c/FILES/UPLOADS.DIR", ListingBytes(entries));
    WriteHostFile(secret, "not to be overwritten\n");
    fs::create_directories(run);
  }

  ProcessOptions Options(const std::string& handle) const {
    ProcessOptions options;
    options.args = {"C:\\BBS"};
    options.env = {{"XFERBY_DRIVE_C", root + "/c"}, {"XFERBY_NO_DELAY", "1"}};
    options.cwd = run;
    options.input = "H\n" + handle + "\n";
    options.timeout_ms = 20000;
    return options;
  }

  // The names in the run directory besides XFERBY.TXT (a temporary file
  // left behind would show here).
  std::vector<std::string> OtherNamesInRun() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run))
      if (entry.path().filename() != "XFERBY.TXT") names.push_back(entry.path().filename().string());
    return names;
  }
};

std::string ExpectedReport(const std::string& name, int areas = 1) {
  std::string report = Header(name);
  for (int i = 0; i < areas; ++i) {
    report += Section("Group #0 Area #" + std::to_string(i) + " Uploads");
    report += name == "John Doe" ? Entry("README.TXT", 256, "Read me first") : Entry("ALICE.ZIP", 512, "Hers");
  }
  return report + Totals(areas, areas * (name == "John Doe" ? 256 : 512));
}

// XFERBY.TXT that is one of the host's files (a hard link to a listing or
// to STATUS.DAT) is never read as host data nor replaced by the report: the
// listing is its area's error block, as a refused listing is, STATUS.DAT a
// failure, and the host file stays whole.
TEST(ReportOverAHostFile, IsRefusedAndTheHostFileStaysWhole) {
  const struct {
    const char* host_file;
    int exit_code;
    const char* report_holds;  // "" when no report is written
    const char* screen_holds;
  } cases[] = {
      {"/c/FILES/UPLOADS.DIR", 0, "Unable to access UPLOADS.DIR!", ""},
      {"/c/BBS/STATUS.DAT", 1, "", "Unable to access STATUS.DAT!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host_file);
    ReportBbs bbs;
    const std::string host_file = bbs.root + c.host_file;
    const std::string bytes = ReadHostFile(host_file);
    fs::create_hard_link(host_file, bbs.report);
    ProcessResult r = RunProcess(XferbyBinary(), bbs.Options("JOHN DOE"));
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    EXPECT_EQ(ReadHostFile(host_file), bytes);
    if (*c.report_holds != '\0') {
      EXPECT_NE(ReadHostFile(bbs.report).find(c.report_holds), std::string::npos);
    }
    EXPECT_NE(r.out.find(c.screen_holds), std::string::npos) << r.out;
  }
}

struct CreationCase {
  const char* name;
  std::function<void(ReportBbs&)> plant;  // what stands at XFERBY.TXT before the run
  bool unprivileged;
  int exit_code;
  bool written;  // XFERBY.TXT ends as a regular file holding the report
};

void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

class ReportCreation : public testing::TestWithParam<CreationCase> {};

TEST_P(ReportCreation, ReplacesWhatStandsThereAndChangesNothingElse) {
  const CreationCase& c = GetParam();
  ReportBbs bbs;
  c.plant(bbs);
  tree_snapshot::Snapshot before = tree_snapshot::TakeSnapshot(bbs.root);
  ProcessOptions options = bbs.Options("JOHN DOE");
  options.unprivileged = c.unprivileged;
  ProcessResult r = RunProcess(XferbyBinary(), options);
  ::chmod(bbs.run.c_str(), 0755);
  ASSERT_FALSE(r.timed_out);
  if (c.unprivileged && r.exit_code == 127)
    GTEST_SKIP() << "user 65534 cannot reach " << XferbyBinary() << " on this machine";
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  tree_snapshot::Snapshot after = tree_snapshot::TakeSnapshot(bbs.root);
  std::vector<std::string> changed = tree_snapshot::Differences(before, after);
  if (c.written) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(bbs.report)));
    EXPECT_EQ(ReadHostFile(bbs.report), ExpectedReport("John Doe"));
    EXPECT_EQ(changed, std::vector<std::string>{"run/XFERBY.TXT"});
  } else {
    EXPECT_NE(r.out.find("Unable to create XFERBY.TXT!"), std::string::npos) << r.out;
    EXPECT_EQ(changed, std::vector<std::string>{});
  }
  EXPECT_EQ(bbs.OtherNamesInRun(), std::vector<std::string>{}) << "a temporary file was left";
  EXPECT_EQ(ReadHostFile(bbs.secret), "not to be overwritten\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportCreation,
    testing::Values(
        CreationCase{"Absent", [](ReportBbs&) {}, false, 0, true},
        CreationCase{"RegularFile", [](ReportBbs& b) { WriteHostFile(b.report, std::string(100000, 'o')); },
                     false, 0, true},
        CreationCase{"LinkToAFileOutside", [](ReportBbs& b) { fs::create_symlink(b.secret, b.report); }, false,
                     0, true},
        CreationCase{"DanglingLink",
                     [](ReportBbs& b) { fs::create_symlink(b.root + "/outside/planted.txt", b.report); }, false, 0,
                     true},
        CreationCase{"HardLinkToAHostFile", [](ReportBbs& b) { fs::create_hard_link(b.users, b.report); },
                     false, 0, true},
        CreationCase{"LinkToADevice", [](ReportBbs& b) { fs::create_symlink("/dev/full", b.report); }, false, 0,
                     true},
        CreationCase{"Directory",
                     [](ReportBbs& b) {
                       fs::create_directory(b.report);
                       WriteHostFile(b.report + "/inside", "kept");
                     },
                     false, 1, false},
        CreationCase{"ReadOnlyDirectory",
                     [](ReportBbs& b) {
                       WriteHostFile(b.report, "the earlier report");
                       ::chmod(b.report.c_str(), 0666);
                       ::chmod(b.run.c_str(), 0555);
                     },
                     true, 1, false}),
    [](const testing::TestParamInfo<CreationCase>& info) { return std::string(info.param.name); });

// In a sticky directory another user's XFERBY.TXT cannot be renamed over:
// the run fails as it did, the old report stays, and the line on standard
// error names the file that holds the new one, which holds all of it.
struct UnreplaceableCase {
  const char* name;
  bool listing_ends_inside_a_record;  // the run ends on that failure instead
  int exit_code;
  const char* line_start;
};

void PrintTo(const UnreplaceableCase& c, std::ostream* os) { *os << c.name; }

class UnreplaceableReport : public testing::TestWithParam<UnreplaceableCase> {};

TEST_P(UnreplaceableReport, StandardErrorNamesTheFileThatHoldsIt) {
  const UnreplaceableCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give XFERBY.TXT to another user";
  ReportBbs bbs;
  if (c.listing_ends_inside_a_record)
    WriteHostFile(bbs.root + "/c/FILES/UPLOADS.DIR", ReadHostFile(bbs.root + "/c/FILES/UPLOADS.DIR") + "x");
  WriteHostFile(bbs.report, "the earlier report");
  ::chmod(bbs.report.c_str(), 0644);
  ::chmod(bbs.run.c_str(), 01777);
  ProcessOptions options = bbs.Options("JOHN DOE");
  options.unprivileged = true;
  ProcessResult r = RunProcess(XferbyBinary(), options);
  ::chmod(bbs.run.c_str(), 0755);
  ASSERT_FALSE(r.timed_out);
  if (r.exit_code == 127) GTEST_SKIP() << "user 65534 cannot reach " << XferbyBinary() << " on this machine";
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  EXPECT_EQ(ReadHostFile(bbs.report), "the earlier report");
  std::smatch line;
  ASSERT_TRUE(std::regex_search(r.err, line,
                                std::regex(std::string("xferby: ") + c.line_start + ": " +
                                           std::strerror(EPERM) + "; the report is in (XFERBY\\.TXT\\.[0-9]+\\.tmp)\n")))
      << r.err;
  EXPECT_EQ(bbs.OtherNamesInRun(), std::vector<std::string>{line[1].str()});
  std::string left = ReadHostFile(bbs.run + "/" + line[1].str());
  if (c.listing_ends_inside_a_record)
    EXPECT_EQ(left.substr(0, expected_report::Header("John Doe").size()), expected_report::Header("John Doe"));
  else
    EXPECT_EQ(left, ExpectedReport("John Doe"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnreplaceableReport,
    testing::Values(UnreplaceableCase{"AtTheReportsClose", false, 1, "cannot replace XFERBY.TXT"},
                    // The end of the run puts the report in place; the
                    // listing's failure keeps its exit code and its line.
                    UnreplaceableCase{"AtAnotherFailure", true, 5, "XFERBY.TXT"}),
    [](const testing::TestParamInfo<UnreplaceableCase>& info) { return std::string(info.param.name); });

// Two runs in one directory at once: each writes its own file, and the one
// renamed last is XFERBY.TXT, whole.
TEST(ReportFile, TwoRunsAtOnceEachLeaveAWholeReport) {
  const int areas = 2000;
  ReportBbs bbs(areas, 2000);
  auto john = std::async(std::launch::async, [&] { return RunProcess(XferbyBinary(), bbs.Options("JOHN DOE")); });
  auto alice = std::async(std::launch::async, [&] { return RunProcess(XferbyBinary(), bbs.Options("ALICE")); });
  ProcessResult a = john.get(), b = alice.get();
  EXPECT_EQ(a.exit_code, 0) << a.out << a.err;
  EXPECT_EQ(b.exit_code, 0) << b.out << b.err;
  std::string report = ReadHostFile(bbs.report);
  EXPECT_TRUE(report == ExpectedReport("John Doe", areas) || report == ExpectedReport("Alice", areas))
      << report.size() << " bytes, neither run's report";
  EXPECT_EQ(bbs.OtherNamesInRun(), std::vector<std::string>{});
}

}  // namespace
