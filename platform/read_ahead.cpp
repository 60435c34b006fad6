// Read-ahead threads: open, WILLNEED, close.

#include "platform/read_ahead.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/dos_path.h"

namespace {

// Eight opens at once keep the disk's queue busy on small files, where the
// look-up of each file costs as much as its data; more gained nothing here.
constexpr int kThreads = 8;
constexpr size_t kMaxWaiting = 512;
// The start of each file is asked for; the system's own read-ahead follows
// the walk through the rest, so a long look ahead over large files does not
// fill memory with what the walk reaches only much later.
constexpr off_t kHintBytes = 512 * 1024;

enum Phase : int { kUnread, kWaiting, kActive, kOff };
std::atomic<int> phase{kUnread};
void (*observer_for_test)(const std::string&) = nullptr;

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
  std::deque<std::string> waiting;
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

int OpenForHint(const std::string& dos_name) {
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  std::string path;
  int fd = DosNameToExactHostPath(dos_name, &path) ? ::open(path.c_str(), flags) : -1;
  if (fd < 0 && errno == ENOENT && DosNameToHostPath(dos_name, &path)) fd = ::open(path.c_str(), flags);
  return fd;
}

void Warm(const std::string& dos_name) {
  int fd = OpenForHint(dos_name);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ::posix_fadvise(fd, 0, kHintBytes, POSIX_FADV_WILLNEED);
  ::close(fd);
}

void Work(Workers& w) {
  std::unique_lock<std::mutex> hold(w.lock);
  for (;;) {
    w.work.wait(hold, [&w] { return !w.waiting.empty(); });
    std::string name = std::move(w.waiting.front());
    w.waiting.pop_front();
    ++w.busy;
    hold.unlock();
    Warm(name);
    hold.lock();
    --w.busy;
    ++w.done;
    if (w.busy == 0 && w.waiting.empty()) w.idle.notify_all();
  }
}

// The threads take no signal: every signal reaches the main thread, which
// acts on it as it always has.
void StartWorkers(Workers& w) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  for (int i = 0; i < kThreads; ++i) std::thread(Work, std::ref(w)).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  w.started = true;
}

}  // namespace

bool ReadAheadWanted() { return PhaseNow() == kActive; }

void ReadAheadFile(const std::string& dos_name) {
  if (PhaseNow() != kActive) return;
  if (observer_for_test != nullptr) return observer_for_test(dos_name.substr(0, std::min(dos_name.size(), kDosNameLimit)));
  Workers& w = TheWorkers();
  std::lock_guard<std::mutex> hold(w.lock);
  if (w.stopped || w.waiting.size() >= kMaxWaiting) return;
  if (!w.started) StartWorkers(w);
  w.waiting.push_back(dos_name.substr(0, std::min(dos_name.size(), kDosNameLimit)));
  w.work.notify_one();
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
  w.stopped = true;
  w.waiting.clear();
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
