// What -o writes, by what is at the name: a host file the run reads is
// refused and left whole; a descriptor's name is that descriptor; a link
// is replaced, never followed; a device or FIFO named itself is written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/xferstat/xferstat_host.h"

namespace {

// The small host under a fresh drive C:.
struct Host {
  std::string drive = MakeTempDir();
  std::string out = MakeTempDir();  // a directory of the test's own for -o
  Host() { EXPECT_TRUE(WriteHostFiles(drive, SmallHostFiles())); }
  std::string Path(const std::string& below) const { return drive + "/" + below; }
};

ProcessResult RunShell(const Host& host, const std::string& script, const std::vector<std::string>& args) {
  ProcessOptions options;
  options.args = {"-c", script, XferstatBinary()};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.env = {{"XFERBY_DRIVE_C", host.drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
  options.timeout_ms = 20000;
  return RunProcess("/bin/sh", options);
}

int EntriesIn(const std::string& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.exists() || e.is_symlink() ? 1 : 0;
  return n;
}

struct ClashCase {
  const char* name;
  const char* host_file;  // below the drive: the file -o names, directly or through a hard link
  bool hard_link;
  std::vector<std::string> selector;
  const char* error_holds;
};

class OutputOverAHostFile : public ::testing::TestWithParam<ClashCase> {};

// Every file the run reads, named as -o itself or through a hard link of
// another name: exit 2, one line saying so, the host's file as it was.
TEST_P(OutputOverAHostFile, IsRefusedAndLeftWhole) {
  const ClashCase& c = GetParam();
  Host host;
  const std::string file = host.Path(c.host_file);
  const std::string before = ReadHostFile(file);
  ASSERT_FALSE(before.empty());
  std::string target = file;
  if (c.hard_link) {
    target = host.out + "/report.txt";
    ASSERT_EQ(::link(file.c_str(), target.c_str()), 0);
  }
  std::vector<std::string> args = {"-q", "-o", target};
  args.insert(args.end(), c.selector.begin(), c.selector.end());
  args.push_back("C:\\BBS");
  ProcessResult r = RunShell(host, "exec \"$0\" \"$@\"", args);
  EXPECT_EQ(r.exit_code, 2) << r.err;
  EXPECT_NE(r.err.find(c.error_holds), std::string::npos) << r.err;
  EXPECT_EQ(ReadHostFile(file), before);
  EXPECT_EQ(EntriesIn(host.out), c.hard_link ? 1 : 0) << "something was left beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputOverAHostFile,
    ::testing::Values(
        ClashCase{"StatusFile", "BBS/STATUS.DAT", false, {}, "STATUS.DAT: cannot be opened (it is the output of this run)"},
        ClashCase{"AreaList", "BBS/DATA/FBOARDS.DAT", false, {}, "FBOARDS.DAT: cannot be opened (it is the output"},
        ClashCase{"UserList", "BBS/DATA/USER.LST", false, {"-n", "1"}, "USER.LST: cannot be opened (it is the output"},
        ClashCase{"Listing", "GAMES/GAMES.DIR", false, {}, "is the listing C:\\GAMES\\GAMES.DIR, which this run reads"},
        ClashCase{"ListingInTopView", "GAMES/GAMES.DIR", false, {"--top", "3"}, "which this run reads"},
        ClashCase{"HardLinkToAListing", "BBS/DATA/UPLOADS.DIR", true, {}, "which this run reads"},
        ClashCase{"HardLinkToTheAreaList", "BBS/DATA/FBOARDS.DAT", true, {"--areas"}, "it is the output"}),
    [](const ::testing::TestParamInfo<ClashCase>& info) { return std::string(info.param.name); });

struct TargetCase {
  const char* name;
  // Makes what stands at the -o name in `dir` and returns that name.
  std::function<std::string(const std::string& dir)> make;
  const char* script;  // how the command runs ("$0" the program)
  bool needs_root;
  // Checks what the run left; `out` is its standard output.
  std::function<void(const std::string& dir, const std::string& name, const std::string& out)> check;
  int exit_code = 0;
};

bool IsCsv(const std::string& text) { return text.rfind("group,area,", 0) == 0; }

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

const std::vector<TargetCase>& TargetCases() {
  static const std::vector<TargetCase> cases = {
      // Standard output on a regular file: /dev/stdout is its descriptor,
      // and the link /dev/stdout stays a link.
      {"DevStdoutOnAFile", [](const std::string&) { return std::string("/dev/stdout"); },
       "exec \"$0\" \"$@\" >\"$OUTDIR/cap.txt\"", false,
       [](const std::string& dir, const std::string&, const std::string&) {
         EXPECT_TRUE(IsCsv(ReadHostFile(dir + "/cap.txt")));
         EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
       }},
      {"ProcSelfFdOne", [](const std::string&) { return std::string("/proc/self/fd/1"); }, "exec \"$0\" \"$@\"", false,
       [](const std::string&, const std::string&, const std::string& out) { EXPECT_TRUE(IsCsv(out)) << out; }},
      {"DevFdNine", [](const std::string&) { return std::string("/dev/fd/9"); },
       "exec \"$0\" \"$@\" 9>\"$OUTDIR/nine.txt\"", false,
       [](const std::string& dir, const std::string&, const std::string& out) {
         EXPECT_EQ(out, "");
         EXPECT_TRUE(IsCsv(ReadHostFile(dir + "/nine.txt")));
       }},
      {"DevStderr", [](const std::string&) { return std::string("//dev/./stderr"); },
       "exec \"$0\" \"$@\" 2>\"$OUTDIR/err.txt\"", false,
       [](const std::string& dir, const std::string&, const std::string&) {
         EXPECT_TRUE(IsCsv(ReadHostFile(dir + "/err.txt")));
         EXPECT_TRUE(std::filesystem::is_symlink("/dev/stderr"));
       }},
      // A link to a FIFO nobody reads: replaced, so the run does not wait.
      {"LinkToAFifo",
       [](const std::string& dir) {
         EXPECT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
         EXPECT_EQ(::symlink((dir + "/fifo").c_str(), (dir + "/out").c_str()), 0);
         return dir + "/out";
       },
       "exec \"$0\" \"$@\"", false,
       [](const std::string& dir, const std::string& name, const std::string&) {
         EXPECT_FALSE(std::filesystem::is_symlink(name));
         EXPECT_TRUE(IsCsv(ReadHostFile(name)));
         EXPECT_TRUE(std::filesystem::is_fifo(dir + "/fifo"));
       }},
      // A link to a terminal or another device: replaced, never written through.
      {"LinkToACharacterDevice",
       [](const std::string& dir) {
         EXPECT_EQ(::symlink("/dev/full", (dir + "/out").c_str()), 0);
         return dir + "/out";
       },
       "exec \"$0\" \"$@\"", false,
       [](const std::string&, const std::string& name, const std::string&) {
         EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name)));
         EXPECT_TRUE(IsCsv(ReadHostFile(name)));
       }},
      {"CharacterDeviceNamed", [](const std::string&) { return std::string("/dev/null"); }, "exec \"$0\" \"$@\"", false,
       [](const std::string&, const std::string&, const std::string& out) {
         EXPECT_EQ(out, "");
         EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
       }},
      // As root a device node of the run's own directory: written, still a node.
      {"DeviceNodeIsNeverReplaced",
       [](const std::string& dir) {
         EXPECT_EQ(::mknod((dir + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return dir + "/null";
       },
       "exec \"$0\" \"$@\"", true,
       [](const std::string&, const std::string& name, const std::string&) {
         EXPECT_TRUE(std::filesystem::is_character_file(name));
       }},
      // A FIFO named itself is written as it is, once its reader comes.
      {"FifoNamedWithAReader",
       [](const std::string& dir) {
         EXPECT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
         return dir + "/fifo";
       },
       "\"$0\" \"$@\" & run=$!; cat \"$OUTDIR/fifo\" >\"$OUTDIR/read.txt\"; wait $run", false,
       [](const std::string& dir, const std::string& name, const std::string&) {
         EXPECT_TRUE(std::filesystem::is_fifo(name));
         EXPECT_TRUE(IsCsv(ReadHostFile(dir + "/read.txt")));
       }},
      // A block device is never written, nor replaced.
      {"BlockDeviceIsRefused",
       [](const std::string& dir) {
         EXPECT_EQ(::mknod((dir + "/disk").c_str(), S_IFBLK | 0600, makedev(7, 0)), 0);
         return dir + "/disk";
       },
       "exec \"$0\" \"$@\"", true,
       [](const std::string& dir, const std::string& name, const std::string&) {
         EXPECT_TRUE(std::filesystem::is_block_file(name));
         EXPECT_EQ(EntriesIn(dir), 1);
       },
       2},
      // The longest name a directory entry may have: the new file beside it fits.
      {"LongestName", [](const std::string& dir) { return dir + "/" + std::string(255, 'n'); }, "exec \"$0\" \"$@\"",
       false,
       [](const std::string& dir, const std::string& name, const std::string&) {
         EXPECT_TRUE(IsCsv(ReadHostFile(name)));
         EXPECT_EQ(EntriesIn(dir), 1);
       }},
  };
  return cases;
}

class OutputTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OutputTarget, IsWrittenAsItsKindWants) {
  const TargetCase& c = GetParam();
  if (c.needs_root && ::geteuid() != 0) GTEST_SKIP() << "needs root";
  Host host;
  const std::string name = c.make(host.out);
  ProcessOptions options;
  options.args = {"-c", std::string(c.script), XferstatBinary(), "-q", "-f", "csv", "-o", name, "C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", host.drive}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"OUTDIR", host.out}};
  options.timeout_ms = 20000;
  ProcessResult r = RunProcess("/bin/sh", options);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  c.check(host.out, name, r.out);
}

INSTANTIATE_TEST_SUITE_P(Table, OutputTarget, ::testing::ValuesIn(TargetCases()),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

}  // namespace
