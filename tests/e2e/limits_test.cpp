// The run under closed standard descriptors and under resource limits, as
// a process: closed input is the end of input at once, a lack of
// descriptors or memory ends the run with its DOS error number and one line
// on standard error, never as a missing file or a crash.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/expected_report.h"
#include "tests/support/process_runner.h"
#include "tests/support/sanitizer_build.h"
#include "tools/fixture_writer.h"

namespace {

namespace fs = std::filesystem;

// Drive C: is <root>/c; one area with one upload by JOHN DOE, its listing
// named in upper case as on disk. The program runs in <root>/run.
struct LimitsBbs {
  std::string root = MakeTempDir();
  std::string run = root + "/run";
  std::string report = run + "/XFERBY.TXT";
  const char* read_ahead = nullptr;  // XFERBY_READ_AHEAD, when set

  LimitsBbs() {
    WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0}));
    WriteHostFile(root + "/c/BBS/DATA/USER.LST", UserListBytes({"", "SYSOP", "JOHN DOE"}));
    WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({{"Uploads", "UPLOADS", "C:\\FILES\\"}}));
    WriteHostFile(root + "/c/FILES/UPLOADS.DIR", ListingBytes({{"README.TXT", "Read me first", 2, "JOHN DOE"}}));
    fs::create_directories(run);
  }

  ProcessOptions Options() const {
    ProcessOptions options;
    options.args = {"C:\\BBS"};
    options.env = {{"XFERBY_DRIVE_C", root + "/c"}, {"XFERBY_NO_DELAY", "1"}};
    if (read_ahead != nullptr) options.env.push_back({"XFERBY_READ_AHEAD", read_ahead});
    options.cwd = run;
    options.input = "H\nJOHN DOE\n";
    options.timeout_ms = 20000;
    return options;
  }

  // The run with `ulimit -<option> <value>` set by the shell first, as a
  // sysop's shell would.
  ProcessResult RunLimited(const std::string& option, long value) const {
    ProcessOptions options = Options();
    options.args = {"-c", "ulimit -" + option + " \"$1\" && shift && exec \"$@\"", "sh", std::to_string(value),
                    XferbyBinary(), "C:\\BBS"};
    return RunProcess("/bin/sh", options);
  }

  std::vector<std::string> NamesInRun() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run)) names.push_back(entry.path().filename().string());
    return names;
  }
};

std::string FullReport() {
  using namespace expected_report;
  return Header("John Doe") + Section("Group #0 Area #0 Uploads") + Entry("README.TXT", 256, "Read me first") +
         Totals(1, 256);
}

bool Has(const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; }

// Closed descriptors are taken as /dev/null: closed input ends at the first
// prompt at once (a break), and closed output takes nothing of the report.
TEST(ClosedStandardStreams, InputEndsAtOnceAndNothingSpins) {
  struct Case {
    std::vector<int> closed;
    bool with_keys;
    int exit_code;
  };
  for (const Case& c : {Case{{0}, false, 255}, Case{{0, 1, 2}, false, 255}, Case{{1, 2}, true, 0}}) {
    LimitsBbs bbs;
    ProcessOptions options = bbs.Options();
    options.closed_descriptors = c.closed;
    if (!c.with_keys) options.input.clear();
    options.timeout_ms = 1000;
    ProcessResult r = RunProcess(XferbyBinary(), options);
    std::string which = "closed:";
    for (int fd : c.closed) which += " " + std::to_string(fd);
    EXPECT_FALSE(r.timed_out) << which << ": still waiting after a second";
    EXPECT_EQ(r.exit_code, c.exit_code) << which;
    EXPECT_LT(r.cpu_seconds, 0.5) << which << ": the processor was kept busy";
    if (c.exit_code == 255) {
      EXPECT_EQ(bbs.NamesInRun(), std::vector<std::string>{}) << which;
      if (c.closed.size() == 1) {
        EXPECT_TRUE(Has(r.out, "(H/N)? ^C\n")) << which << ":\n" << r.out;
      }
    } else {
      EXPECT_EQ(ReadHostFile(bbs.report), FullReport()) << which;
    }
  }
}

// Every limit on open descriptors, from too few to start with to enough:
// the run either finishes the whole report, reports a file it opens before
// the walk as the screen's failure, or ends with DOS error 4 when a
// listing cannot be opened. It never finishes with the listing reported
// missing.
TEST(ResourceLimits, TooFewDescriptorsForAListingEndTheRunWithError4) {
  if (kSanitized) GTEST_SKIP() << "UBSan's checks open files of their own and misreport without them";
  LimitsBbs bbs;
  bool listing_failed = false;
  bool finished = false;
  for (long limit = 5; limit <= 16; ++limit) {  // below 5 the loader cannot open the libraries
    fs::remove(bbs.report);
    ProcessResult r = bbs.RunLimited("n", limit);
    std::string report = ReadHostFile(bbs.report);
    SCOPED_TRACE("ulimit -n " + std::to_string(limit) + "\n" + r.out + r.err);
    ASSERT_FALSE(r.timed_out);
    EXPECT_FALSE(Has(report, "Unable to access UPLOADS.DIR!")) << "a lack of descriptors made a missing listing";
    switch (r.exit_code) {
      case 0:
        EXPECT_EQ(report, FullReport());
        finished = true;
        break;
      case 1:
        EXPECT_FALSE(listing_failed || finished) << "a reported failure with more descriptors than a listing needs";
        EXPECT_TRUE(Has(r.out, "Unable to access STATUS.DAT!") || Has(r.out, "Unable to create XFERBY.TXT!") ||
                    Has(r.out, "Unable to access FBOARDS.DAT!"));
        break;
      case 4:
        EXPECT_TRUE(Has(r.err, "xferby: ") && Has(r.err, "UPLOADS.DIR") && Has(r.err, "Too many open files"));
        EXPECT_TRUE(Has(report, "Files Uploaded By John Doe") && !Has(report, "Total  Statistics"))
            << "the report keeps what was written, without totals";
        listing_failed = true;
        break;
      default:
        ADD_FAILURE() << "exit code " << r.exit_code;
    }
    EXPECT_EQ(bbs.NamesInRun().size(), report.empty() ? 0u : 1u) << "a temporary file was left";
  }
  EXPECT_TRUE(listing_failed) << "no limit made the listing's open fail";
  EXPECT_TRUE(finished) << "no limit was enough to finish";
}

// Address-space limits from below what the program needs to be loaded to
// well above what it needs: once the program's own code runs, every run
// ends with the whole report or with DOS error 8 and its line, never with
// a crash or an abort.
// With read-ahead on from the start its threads are wanted at the first
// listing: a limit that leaves no room for them costs the read-ahead, not
// the run.
class MemoryLimits : public testing::TestWithParam<const char*> {};

TEST_P(MemoryLimits, MemoryExhaustionEndsWithError8) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
  LimitsBbs bbs;
  bbs.read_ahead = GetParam();
  bool program_ran = false;  // a limit high enough for the program's own code to run
  int exhausted = 0;
  bool finished = false;
  for (long kib = 2048; kib <= 32768 && !finished; kib += 64) {
    fs::remove(bbs.report);
    ProcessResult r = bbs.RunLimited("v", kib);
    SCOPED_TRACE("ulimit -v " + std::to_string(kib) + "\n" + r.out + r.err);
    ASSERT_FALSE(r.timed_out);
    if (r.exit_code == 8) {
      EXPECT_EQ(r.err, "xferby: " + std::string(std::strerror(ENOMEM)) + "\n");
      std::string report = ReadHostFile(bbs.report);
      EXPECT_TRUE(FullReport().starts_with(report)) << "the report holds what was written";
      EXPECT_EQ(bbs.NamesInRun().size(), report.empty() ? 0u : 1u) << "a temporary file was left";
      program_ran = true;
      ++exhausted;
    } else if (r.exit_code == 0) {
      EXPECT_EQ(ReadHostFile(bbs.report), FullReport());
      finished = true;
    } else if (program_ran) {
      ADD_FAILURE() << "exit code " << r.exit_code;
    }
  }
  EXPECT_GT(exhausted, 0) << "no limit ran the program out of memory";
  EXPECT_TRUE(finished) << "no limit was enough to finish";
}

INSTANTIATE_TEST_SUITE_P(ReadAhead, MemoryLimits, testing::Values("off", "on"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
