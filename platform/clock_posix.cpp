// Sleeping that a signal can cut short, so a termination is acted on at once.

#include <poll.h>
#include <time.h>

#include "platform/clock.h"
#include "platform/signals.h"

namespace {
DelayHook delay_hook = nullptr;
}

int64_t MonotonicMilliseconds() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int SleepMilliseconds(int ms) {
  int64_t start = MonotonicMilliseconds();
  struct pollfd wake = {SignalWakeDescriptor(), POLLIN, 0};
  ::poll(&wake, wake.fd >= 0 ? 1 : 0, ms);
  return static_cast<int>(MonotonicMilliseconds() - start);
}

void SetDelayHook(DelayHook hook) { delay_hook = hook; }
DelayHook CurrentDelayHook() { return delay_hook; }
