/*
 * Keeps two process-wide lists under one mutex: identities of output files and resolved paths of
 * output trees. Files are compared by device and inode, so another hard link to an output is
 * recognised too; trees are compared by path prefix. A query sees only what has been noted by
 * then, so outputs have to be noted before the reads they are to stop.
 */
#include "platform/output_guard.h"

#include <limits.h>
#include <stdlib.h>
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

// The trees as the system resolves them, each ending in '/'.
static std::vector<std::string>& GuardedTrees() {
  static std::vector<std::string> trees;
  return trees;
}

void GuardOutputTree(const std::string& dir) {
  char resolved[PATH_MAX];
  if (::realpath(dir.c_str(), resolved) == nullptr) return;  // nothing there: nothing to remove
  std::string tree = resolved;
  // With the slash, the tree /out/ matches /out/a but neither /output/a nor /out itself.
  if (tree.back() != '/') tree += '/';
  std::lock_guard<std::mutex> hold(guard_lock);
  GuardedTrees().push_back(tree);
}

bool IsInGuardedTree(const std::string& path) {
  {
    // Without trees the path need not be resolved; the lock is let go so that realpath runs
    // without it.
    std::lock_guard<std::mutex> hold(guard_lock);
    if (GuardedTrees().empty()) return false;
  }
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return false;
  const std::string file = resolved;
  std::lock_guard<std::mutex> hold(guard_lock);
  for (const std::string& tree : GuardedTrees())
    if (file.compare(0, tree.size(), tree) == 0) return true;
  return false;
}

bool IsGuardedOutputPath(const std::string& path) {
  struct stat st;
  // Each of the two tests takes the lock itself; holding it here would deadlock, as the mutex is
  // not recursive.
  return (::stat(path.c_str(), &st) == 0 && IsGuardedOutput(st.st_dev, st.st_ino)) || IsInGuardedTree(path);
}

void ClearGuardedOutputs() {
  std::lock_guard<std::mutex> hold(guard_lock);
  Guarded().clear();
  GuardedTrees().clear();
}
