#pragma once
// What the read-ahead asks the system (read_ahead_posix.cpp): files opened
// for a hint, and the threads that give them.

#include <cstddef>

#include "dos/dos_path.h"

// Warms the cache with the file `parts` names when it is a regular file. A
// file of up to one buffer is hinted whole (POSIX_FADV_WILLNEED) and left;
// a longer one is read through into `buffer` (`buffer_bytes`), as a plain
// reader would, while `keep_reading()` holds. With no buffer, a hint only.
void WarmFile(const DosPathParts& parts, char* buffer, size_t buffer_bytes, bool (*keep_reading)());

// Starts up to `count` detached threads, each running `work(arg)` on a stack
// of `stack_bytes` with every signal blocked. Returns how many started.
int StartDetachedThreads(int count, size_t stack_bytes, void* (*work)(void*), void* arg);
