#include "fuzz/fuzz_harness.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/run_end.h"
#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "platform/clock.h"
#include "terminal/console_face.h"
#include "tests/support/quiet_face.h"

namespace {

QuietFace quiet_face;
std::string console_output;

// Unwinds to the target's catch, so the process survives for the next input.
void ThrowRunEnded(int exit_code) { throw FuzzRunEnded{exit_code}; }
void SkipDelay(int) {}

}  // namespace

void BeginFuzzRun(MemoryFileSystem& fs) {
  ResetScreen(TheScreen());
  FileMode = 2;
  SetFace(&quiet_face);
  SetEndRunHook(ThrowRunEnded);
  SetConsoleEnd(EndRunOnBreakOrSignal);
  SetDelayHook(SkipDelay);
  SetFileSystem(&fs);
  console_output.clear();
  SetConsoleOutputLog(&console_output);
}

const std::string& ConsoleOutput() { return console_output; }

// The targets keep their file system in a local, so the pointer is dropped before that local dies.
void EndFuzzRun() { SetFileSystem(nullptr); }

void FuzzFail(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
  std::abort();
}

// Splitting "a,b," at "," gives "a", "b" and "". The separator must not be empty, or `start` would
// never advance.
std::vector<std::string> SplitInput(const std::string& data, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = data.find(separator, start);
    if (at == std::string::npos) break;
    parts.push_back(data.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(data.substr(start));
  return parts;
}
