/*
 * Builds a small in-memory host and runs the command against it inside the test process. The file
 * map is the single source of the host: one path loads it into a memory file system, another
 * writes it to disk with DOS names turned into host paths. A run parses the arguments first, and
 * installs the file system just for the command itself, collecting output in a string. The
 * installed file system is shared state, so runs must not overlap.
 */
#include "tests/xferstat/xferstat_host.h"

#include <gtest/gtest.h>

#include "dos/file_system.h"
#include "xferstat/command_line.h"
#include "xferstat/output_stream.h"
#include "xferstat/run.h"

namespace {

void Put(std::map<std::string, std::string>& files, const std::string& name, const std::string& bytes) {
  files[name] = bytes;
}

}  // namespace

std::string StatusBytes() {
  StatusFixture status;
  status.base_path = "C:\\BBS\\";
  status.fallback_path = "C:\\BBS\\WORK\\";
  status.data_path = "C:\\BBS\\DATA\\";
  return StatusRecordBytes(status);
}

void AddStatus(MemoryFileSystem& fs) { fs.AddFile("C:\\BBS\\STATUS.DAT", StatusBytes()); }

void AddSmallHost(MemoryFileSystem& fs) {
  for (const auto& [name, bytes] : SmallHostFiles()) fs.AddFile(name, bytes);
}

bool WriteHostFiles(const std::string& drive_dir, const std::map<std::string, std::string>& files) {
  for (const auto& [name, bytes] : files) {
    std::string path = drive_dir;
    // Drops the two characters of the drive and turns backslashes round: under "d/c",
    // "C:\BBS\STATUS.DAT" becomes "d/c/BBS/STATUS.DAT". A name shorter than two characters would
    // make substr throw.
    for (char c : name.substr(2)) path += c == '\\' ? '/' : c;
    if (!WriteHostFile(path, bytes)) return false;
  }
  return true;
}

std::map<std::string, std::string> SmallHostFiles() {
  std::map<std::string, std::string> fs;
  fs["C:\\BBS\\STATUS.DAT"] = StatusBytes();
  Put(fs, "C:\\BBS\\DATA\\FBOARDS.DAT",
             AreaListBytes({
                 {"Uploads", "@UPLOADS", "", 0x00, 0 << 1},
                 {"\x03" "4Games", "GAMES", "C:\\GAMES\\", 0x00, 1 << 1},
                 {"Secret", "SECRET", "C:\\SECRET\\", 0x01, 0 << 1},
                 {"Missing", "MISSING", "C:\\NONE\\", 0x00, 1 << 1},
                 {"Short", "SHORT", "C:\\SHORT\\", 0x00, 0 << 1},
             }));
  Put(fs, "C:\\BBS\\DATA\\UPLOADS.DIR", ListingBytes({
                                               {"A.ZIP", "Alpha", 2, "John Doe"},
                                               {"B.TXT", "Beta", 1, "JANE"},
                                               {"a.zip", "Again", 3, "jane"},
                                           }));
  Put(fs, "C:\\GAMES\\GAMES.DIR", ListingBytes({
                                         {"C.ZIP", "Gamma", 4, "JOHN DOE"},
                                         {"A.ZIP", "Dup", 2, "Bob"},
                                     }));
  Put(fs, "C:\\SECRET\\SECRET.DIR", ListingBytes({{"D.ZIP", "Delta", 1, "JOHN DOE"}}));
  // Ten bytes are far less than the 147 of an entry, so the listing ends in a partial record.
  Put(fs, "C:\\SHORT\\SHORT.DIR", ListingBytes({{"E.ZIP", "Eps", 2, "BOB"}}) + std::string(10, 'x'));
  Put(fs, "C:\\BBS\\DATA\\USER.LST", UserListBytes({"", "John Doe", "bob"}));
  return fs;
}

CapturedRun RunOnHost(FileSystem& fs, const std::vector<std::string>& args) {
  std::vector<const char*> argv{"xferstat"};
  // These pointers borrow from the strings in `args`, which must stay unchanged until parsing is
  // done.
  for (const std::string& a : args) argv.push_back(a.c_str());
  CapturedRun run;
  Options options;
  std::string message;
  CommandLineEnd parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "", &options, &message);
  if (parsed != CommandLineEnd::Run) {
    // Parsing ended the run, so its message becomes the output: 0 when something was shown on
    // request, otherwise 2.
    run.exit_code = parsed == CommandLineEnd::Shown ? 0 : 2;
    run.out = message;
    return run;
  }
  SetFileSystem(&fs);
  OutputStream out(AppendToString, &run.out);
  run.exit_code = RunXferstat(options, &out);
  // The file system belongs to the caller, so no pointer to it may stay installed after the run.
  SetFileSystem(nullptr);
  return run;
}

std::string RunQuietOn(void (*add_host)(MemoryFileSystem&), const std::vector<std::string>& args) {
  MemoryFileSystem fs;
  add_host(fs);
  std::vector<std::string> all = args;
  all.push_back("-q");
  all.push_back("C:\\BBS");
  CapturedRun run = RunOnHost(fs, all);
  // A failed expectation does not stop here; the output is still returned for the caller's own
  // checks.
  EXPECT_EQ(run.exit_code, 0);
  return run.out;
}
