// A directory's state and entries, as the system gives them.

#include "dos/directory_index_posix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>

namespace {

// Widened before multiplying, so a 32-bit tv_sec cannot overflow: 2 s and 5 ns give 2000000005.
int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

int DirectoryStateOf(const std::string& dir, DirectoryState* state) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return errno;
  *state = DirectoryState{st.st_dev, st.st_ino, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim), st.st_size};
  return 0;
}

int64_t RealTimeNowNs() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

int ReadDirectoryEntries(const std::string& dir, const std::function<void(std::string_view)>& entry) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return errno;
  for (;;) {
    // Null from readdir means either the end or a failure; only errno, cleared each round because
    // the callback may set it, tells them apart.
    errno = 0;
    struct dirent* e = ::readdir(d);
    if (e == nullptr) break;
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    // The view points into readdir's buffer, so the callback must copy what it keeps.
    entry(name);
  }
  // Saved before closedir can overwrite it.
  int read_errno = errno;
  ::closedir(d);
  return read_errno;
}
