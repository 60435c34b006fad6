#pragma once
// A small host in memory for xferstat's tests, and a way to run the
// command on it in this process and get its output and exit code.

#include <map>
#include <string>
#include <vector>

#include "tests/support/memory_file_system.h"
#include "tools/fixture_writer.h"

struct CapturedRun {
  int exit_code = -1;
  std::string out;
};

// The STATUS.DAT record of these hosts: base C:\BBS\, data C:\BBS\DATA\.
std::string StatusBytes();
// STATUS.DAT in C:\BBS, data files in C:\BBS\DATA\, no USER.LST.
void AddStatus(MemoryFileSystem& fs);
// The five-area host of the output tables:
//   0 Group 0 Area 0 "Uploads"  C:\BBS\DATA\UPLOADS.DIR (three entries)
//   1 Group 1 Area 0 "Games"    C:\GAMES\GAMES.DIR     (two entries)
//   2 Group 0 Area 1 "Secret"   skipped, C:\SECRET\SECRET.DIR (one entry)
//   3 Group 1 Area 1 "Missing"  C:\NONE\MISSING.DIR, not there
//   4 Group 0 Area 2 "Short"    C:\SHORT\SHORT.DIR: one entry, then 10 bytes
// and USER.LST with users 1 "John Doe" and 2 "bob".
void AddSmallHost(MemoryFileSystem& fs);
// The same host as DOS names (all on drive C:) and their bytes.
std::map<std::string, std::string> SmallHostFiles();
// Writes such files under `drive_dir`, the directory of drive C:.
bool WriteHostFiles(const std::string& drive_dir, const std::map<std::string, std::string>& files);

// Parses `args` (after the program name) and runs xferstat on the host in
// `fs` (a memory host, or one wrapped to fail), which is installed for the call.
CapturedRun RunOnHost(FileSystem& fs, const std::vector<std::string>& args);
// Runs `args` with -q on drive C:\BBS of a fresh host that `add_host` fills,
// expects exit 0 and returns standard output.
std::string RunQuietOn(void (*add_host)(MemoryFileSystem&), const std::vector<std::string>& args);
