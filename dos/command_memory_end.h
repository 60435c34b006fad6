#pragma once
// Running out of memory ends a command that has no screen to restore (or
// has none yet) as any failure of the system's: what is half done is
// undone (ending_signals.h), one line `<program>: Cannot allocate memory`
// goes to standard error, and the run exits with `exit_code`. A read-ahead
// thread's failure only ends the read-ahead.

// Built before main (the command's main.cpp holds one, constructed before
// any other static object), so that allocations failing before main end
// the same way.
struct CommandMemoryEnd {
  CommandMemoryEnd(const char* program, int exit_code);
};
