#include "platform/output_guard.h"

#include <sys/stat.h>

#include <mutex>
#include <utility>
#include <vector>

namespace {

using Identity = std::pair<unsigned long long, unsigned long long>;

// Read by the walk's thread only, but tests and the read-ahead make no
// promise about that: a lock keeps it simple.
std::mutex guard_lock;
std::vector<Identity>& Guarded() {
  static std::vector<Identity> identities;
  return identities;
}

void Note(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return;
  std::lock_guard<std::mutex> hold(guard_lock);
  Guarded().emplace_back(static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
}

}  // namespace

void GuardOutputPath(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) Note(st);
}

void GuardOutputDescriptor(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0) Note(st);
}

bool IsGuardedOutput(unsigned long long device, unsigned long long inode) {
  std::lock_guard<std::mutex> hold(guard_lock);
  for (const Identity& id : Guarded())
    if (id.first == device && id.second == inode) return true;
  return false;
}

void ClearGuardedOutputs() {
  std::lock_guard<std::mutex> hold(guard_lock);
  Guarded().clear();
}
