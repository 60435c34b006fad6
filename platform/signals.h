#pragma once
// Signals as the console sees them: break requests (SIGINT), terminations
// (SIGTERM, SIGHUP, SIGQUIT), resizes (SIGWINCH) and continuing after a stop
// (SIGCONT). Handlers only count and wake.

#include <cstdint>

void InstallSignalHandlers();
// Counters that only grow; compare against the last value seen.
uint32_t BreakCount();
uint32_t ResizeCount();
uint32_t ContinueCount();
// The termination signal received, or 0.
int TerminationSignal();
// A descriptor that becomes readable when any handled signal arrives.
int SignalWakeDescriptor();
// Empties the wake descriptor.
void DrainSignalWake();
// For tests: behave as if Ctrl-C had been pressed.
void RaiseBreakForTest();
