#pragma once
// Waiting, on the real clock or a test's.

#include <cstdint>

// Sleeps `ms` milliseconds; returns early only when a signal arrives.
// Returns the milliseconds actually waited.
int SleepMilliseconds(int ms);
// Monotonic time in milliseconds.
int64_t MonotonicMilliseconds();

// Tests replace sleeping (for example to record the delays asked for).
using DelayHook = void (*)(int ms);
void SetDelayHook(DelayHook hook);
DelayHook CurrentDelayHook();
