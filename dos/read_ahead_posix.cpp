// The read-ahead's files and threads: open, WILLNEED (or read through),
// close; threads that take no signal.

#include "dos/read_ahead_posix.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// A file of one buffer is asked for whole; a longer one is read through,
// so each thread keeps one stream going to its end and eight of them keep
// the disk's queue as full as eight readers would. How far ahead of the
// walk that goes is bounded by the names handed on (kListingsReadAhead
// areas), and a walk over data in memory soon catches up with a disk.
constexpr off_t kHintBytes = 64 * 1024;
constexpr off_t kReadAbove = 64 * 1024;

// Opens the file for its hint when it is a regular file; the type is
// asked first, so a FIFO's writer or a device never sees an open.
int OpenRegularForHint(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = 0;
    return -1;
  }
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int OpenForHint(const DosPathParts& parts) {
  if (!parts.ok) return -1;
  const std::string exact = HostPathOfParts(parts, false);
  int fd = OpenRegularForHint(exact);
  if (fd >= 0 || errno != ENOENT) return fd;
  const std::string matched = HostPathOfParts(parts, true);
  return matched == exact ? -1 : OpenRegularForHint(matched);
}

}  // namespace

// A file the walk reads in one buffer costs mostly its look-up, so the
// thread moves on once the hint is given. A larger one the thread reads
// through to its end: the system's own read-ahead then keeps a deep stream
// going on each file in hand, in large pages, where hints for the whole
// file, asked page by page, cost the threads more than the reading. It
// keeps the disk's queue on the files the walk reaches next rather than far
// ahead.
void WarmFile(const DosPathParts& parts, char* buffer, size_t buffer_bytes, bool (*keep_reading)()) {
  int fd = OpenForHint(parts);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (st.st_size <= kReadAbove || buffer == nullptr) {
      ::posix_fadvise(fd, 0, kHintBytes, POSIX_FADV_WILLNEED);
    } else {
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
      // Stopped: the walk waits for this thread.
      while (keep_reading() && ::read(fd, buffer, buffer_bytes) > 0) {
      }
    }
  }
  ::close(fd);
}

// Every signal reaches the main thread, which acts on it as it always has.
// Threads that cannot be made (a process or address-space limit) leave the
// work to those that could.
int StartDetachedThreads(int count, size_t stack_bytes, void* (*work)(void*), void* arg) {
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  pthread_attr_t attributes;
  int made = 0;
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, stack_bytes);
    for (int i = 0; i < count; ++i) {
      pthread_t thread;
      if (pthread_create(&thread, &attributes, work, arg) != 0) break;
      ++made;
    }
    pthread_attr_destroy(&attributes);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return made;
}
