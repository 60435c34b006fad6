#pragma once
// Running out of memory ends the run through its one end, as a failure of
// the system's: DOS error 8, one line on standard error, the report flushed
// and in place, the terminal restored.

// Installs the handler the allocator calls when it has no memory left, and
// sets aside the little memory the end of the run needs.
void InstallMemoryExhaustionEnd();
// What that handler does: ends the run with DOS error 8.
[[noreturn]] void EndRunOutOfMemory();
