#pragma once
// Runs build/xferby (or another program) as a child process for end-to-end
// tests: arguments, environment additions, working directory and standard
// input given; standard output, standard error and the exit code returned.

#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
  int exit_code = -1;  // 128 + signal when the child was killed
  std::string out;
  std::string err;
  bool timed_out = false;
  double cpu_seconds = 0;  // user + system time of the child
};

// Where the child's standard output goes: captured into `out`, or a place
// where every write fails.
enum class StdoutTarget { Captured, DevFull, Closed, ClosedPipe };

struct ProcessOptions {
  std::vector<std::string> args;                            // after the program name
  std::vector<std::pair<std::string, std::string>> env;    // added or replaced
  std::string cwd;                                          // "" = inherit
  std::string input;                                        // written to stdin, then closed
  bool close_stdin = true;                                  // false: stdin stays open (never ends)
  std::vector<int> closed_descriptors;                      // of 0, 1, 2: closed as the child starts
  bool unprivileged = false;                                // as root, the child becomes user 65534
  int timeout_ms = 60000;                                   // killed after this
  StdoutTarget stdout_target = StdoutTarget::Captured;
};

// The xferby binary under test: $XFERBY_BINARY, set by ctest.
std::string XferbyBinary();
// The xferstat binary under test: $XFERSTAT_BINARY, else the one beside
// the xferby binary.
std::string XferstatBinary();
ProcessResult RunProcess(const std::string& program, const ProcessOptions& options);
// `text` as one word for sh, whatever it holds (blanks, quotes).
std::string ShellQuoted(const std::string& text);
// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();
// Reads a whole host file ("" when missing).
std::string ReadHostFile(const std::string& path);
