#pragma once
// What every fuzz target shares: a console that draws nothing, an end of
// the run that throws instead of exiting, pauses that do not sleep, and
// the in-memory file system in place of the real one.

#include <string>
#include <vector>

#include "console/run_end.h"
#include "tests/support/memory_file_system.h"

// Thrown by the end-of-run hook; the target catches it where the program
// would have exited.
struct FuzzRunEnded {
  int exit_code;
};

// Resets the screen model and the open mode and installs the null face,
// the throwing end of run, the silent delay and `fs`. Call once per input.
void BeginFuzzRun(MemoryFileSystem& fs);
// Every byte written to the console since BeginFuzzRun (messages are
// looked for here: on the screen a long line wraps).
const std::string& ConsoleOutput();
// Puts the real file system back (the hooks stay; they are harmless).
void EndFuzzRun();

// Reports a broken property with the input's context and aborts, so that
// libFuzzer keeps the input as a crash.
[[noreturn]] void FuzzFail(const char* condition, const char* file, int line);
#define FUZZ_CHECK(condition) \
  do {                        \
    if (!(condition)) FuzzFail(#condition, __FILE__, __LINE__); \
  } while (0)

// Splits `data` at every occurrence of `separator` (which is not kept).
std::vector<std::string> SplitInput(const std::string& data, const std::string& separator);
