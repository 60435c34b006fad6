#pragma once
// Signals as the console sees them: break requests (SIGINT), terminations
// (SIGTERM, SIGHUP, SIGQUIT) and resizes (SIGWINCH). Handlers only count and wake.

#include <cstdint>

void InstallSignalHandlers();
// Counters that only grow; compare against the last value seen.
uint32_t BreakCount();
uint32_t ResizeCount();
// The termination signal received, or 0.
int TerminationSignal();
// A descriptor that becomes readable when any handled signal arrives.
int SignalWakeDescriptor();
// Empties the wake descriptor.
void DrainSignalWake();
// For tests: behave as if Ctrl-C had been pressed.
void RaiseBreakForTest();
