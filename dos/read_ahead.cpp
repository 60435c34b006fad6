// Read-ahead: the names handed on, the threads that take them, the mode.

#include "dos/read_ahead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>

#include "dos/dos_path.h"
#include "dos/read_ahead_posix.h"

namespace {

// Eight opens at once keep the disk's queue busy on small files, where the
// look-up of each file costs as much as its data; more gained nothing here.
constexpr int kThreads = 8;
constexpr size_t kMaxWaiting = 512;
// The buffer a thread reads a long file through (read_ahead_posix.cpp).
constexpr size_t kReadBytes = 64 * 1024;
// A worker only opens, hints or reads, and closes: a small stack keeps eight
// of them within a tight address-space limit.
constexpr size_t kStackBytes = 256 * 1024;

enum Phase : int { kUnread, kWaiting, kActive, kOff };
std::atomic<int> phase{kUnread};
void (*observer_for_test)(const std::string&) = nullptr;
thread_local bool on_read_ahead_thread = false;

int PhaseNow() {
  int p = phase.load(std::memory_order_relaxed);
  if (p != kUnread) return p;
  const char* value = std::getenv("XFERBY_READ_AHEAD");
  int chosen = kWaiting;
  if (value != nullptr && std::strcmp(value, "off") == 0) chosen = kOff;
  if (value != nullptr && std::strcmp(value, "on") == 0) chosen = kActive;
  phase.compare_exchange_strong(p, chosen);
  return phase.load(std::memory_order_relaxed);
}

struct Workers {
  std::mutex lock;
  std::condition_variable work;  // a name is waiting
  std::condition_variable idle;  // nothing waiting and nothing in hand
  std::deque<DosPathParts> waiting;  // split by the walk's thread, which alone reads the environment
  int busy = 0;
  bool started = false;
  bool stopped = false;
  long done = 0;
};

// Never destroyed: the threads are still waiting when the process exits.
Workers& TheWorkers() {
  static Workers* workers = new Workers;
  return *workers;
}

// A name handed on is read until the read-ahead is stopped: the walk
// waits for this thread then.
bool KeepReading() { return phase.load(std::memory_order_relaxed) != kOff; }

// Read-ahead stays off for the rest of the run; called with the lock held.
void StopWith(Workers& w) {
  w.stopped = true;
  w.waiting.clear();
  phase.store(kOff);
}

void* Work(void* workers) {
  on_read_ahead_thread = true;
  Workers& w = *static_cast<Workers*>(workers);
  // Without it the thread still gives hints.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kReadBytes]);
  std::unique_lock<std::mutex> hold(w.lock);
  for (;;) {
    w.work.wait(hold, [&w] { return !w.waiting.empty(); });
    DosPathParts name = std::move(w.waiting.front());
    w.waiting.pop_front();
    ++w.busy;
    hold.unlock();
    // Memory that runs out here ends the read-ahead, never the run: the
    // walk goes on without it and meets the shortage itself if it is real.
    bool out_of_memory = false;
    try {
      WarmFile(name, buffer.get(), kReadBytes, KeepReading);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    }
    hold.lock();
    if (out_of_memory) StopWith(w);
    --w.busy;
    ++w.done;
    if (w.busy == 0 && w.waiting.empty()) w.idle.notify_all();
  }
}

// The threads take no signal: every signal reaches the main thread, which
// acts on it as it always has. Threads that cannot be made (a process or
// address-space limit) leave the read-ahead to those that could; with none,
// it is off.
void StartWorkers(Workers& w) {
  int made = StartDetachedThreads(kThreads, kStackBytes, Work, &w);
  w.started = true;
  if (made == 0) StopWith(w);
}

}  // namespace

bool ReadAheadWanted() { return PhaseNow() == kActive; }

bool OnReadAheadThread() { return on_read_ahead_thread; }

void ReadAheadFiles(const std::vector<std::string>& dos_names) {
  if (PhaseNow() != kActive || dos_names.empty()) return;
  if (observer_for_test != nullptr) {
    for (const std::string& name : dos_names) observer_for_test(CutDosName(name));
    return;
  }
  std::vector<DosPathParts> split(dos_names.size());
  for (size_t i = 0; i < dos_names.size(); ++i) DosNameParts(dos_names[i], &split[i]);  // a name no open finds is dropped by the threads
  Workers& w = TheWorkers();
  std::lock_guard<std::mutex> hold(w.lock);
  if (w.stopped) return;
  if (!w.started) {
    StartWorkers(w);
    if (w.stopped) return;
  }
  for (DosPathParts& parts : split) {
    if (w.waiting.size() >= kMaxWaiting) break;
    w.waiting.push_back(std::move(parts));
  }
  w.work.notify_all();
}

bool ReadAheadProbing() { return PhaseNow() == kWaiting; }

void NoteColdRead() {
  int expected = kWaiting;
  phase.compare_exchange_strong(expected, kActive);
}

void NoteProbeUnsupported() {
  int expected = kWaiting;
  phase.compare_exchange_strong(expected, kOff);
}

bool StopReadAhead() {
  phase.store(kOff);
  Workers& w = TheWorkers();
  std::unique_lock<std::mutex> hold(w.lock);
  StopWith(w);
  w.idle.wait(hold, [&w] { return w.busy == 0; });
  return w.started;
}

void SetReadAheadModeForTest(ReadAheadMode mode) {
  Workers& w = TheWorkers();
  {
    std::lock_guard<std::mutex> hold(w.lock);
    w.stopped = mode == ReadAheadMode::Off;
  }
  phase.store(mode == ReadAheadMode::Off ? kOff : mode == ReadAheadMode::On ? kActive : kWaiting);
}

void SetReadAheadObserverForTest(void (*observer)(const std::string&)) { observer_for_test = observer; }

void WaitForReadAheadForTest() {
  Workers& w = TheWorkers();
  std::unique_lock<std::mutex> hold(w.lock);
  w.idle.wait(hold, [&w] { return w.busy == 0 && w.waiting.empty(); });
}

long FilesReadAheadForTest() {
  Workers& w = TheWorkers();
  std::lock_guard<std::mutex> hold(w.lock);
  return w.done;
}
