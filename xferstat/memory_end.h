#pragma once
// Running out of memory ends xferstat as any failure of the system's does:
// one line on standard error, exit 2, and with -o the old file left as it
// was. A read-ahead thread's failure only ends the read-ahead.

// Built before main (xferstat's main.cpp holds one, constructed before any
// other static object), so that allocations failing before main end the
// same way.
struct XferstatMemoryEnd {
  XferstatMemoryEnd();
};
