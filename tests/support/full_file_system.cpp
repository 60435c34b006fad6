/*
 * Makes a directory behave like a full disk by mounting a 256k tmpfs over it and writing one
 * filler file until no more fits. The constructor first moves the process into its own mount
 * namespace, then mounts, fills, and cuts the filler back to leave the room asked for. A step that
 * fails puts its reason in failure_.
 */
#include "tests/support/full_file_system.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool WriteProcFile(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY);
  if (fd < 0) return false;
  // The kernel takes an id map in a single write, so a short write counts as failure.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// A mount namespace of this process's own, where mounting is allowed.
std::string EnterPrivateMounts() {
  // A static, so the process changes namespace once and later objects get the same result, failure
  // included.
  static std::string result = [] () -> std::string {
    if (::geteuid() == 0) {
      if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    } else {
      // Read before unshare, because afterwards the ids show as unmapped until the maps are
      // written.
      uid_t uid = ::geteuid();
      gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare of a user namespace: ") + std::strerror(errno);
      // An unprivileged process may write gid_map only after setgroups is denied.
      WriteProcFile("/proc/self/setgroups", "deny");
      if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
          !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        return "cannot map the user into the namespace";
    }
    // Stops mounts made here from propagating back to the host's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("private mounts: ") + std::strerror(errno);
    return "";
  }();
  return result;
}

}  // namespace

FullFileSystem::FullFileSystem(const std::string& dir, size_t room) : dir_(dir) {
  failure_ = EnterPrivateMounts();
  if (!failure_.empty()) return;
  if (::mount("xferby-test", dir.c_str(), "tmpfs", 0, "size=256k,mode=0777") != 0) {
    failure_ = std::string("mount of a tmpfs: ") + std::strerror(errno);
    return;
  }
  // Set before the filling, so the destructor unmounts whatever happens next.
  mounted_ = true;
  std::string filler = dir + "/.filler";
  int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char> block(4096, 'f');
  off_t size = 0;
  while (fd >= 0) {
    ssize_t n = ::write(fd, block.data(), block.size());
    if (n <= 0) break;
    size += n;
  }
  if (fd >= 0) {
    // The filler's length is rounded down to a page, so the space freed is rounded up: with 262144
    // bytes written and room 5000, 257144 becomes 253952, which frees 8192.
    off_t keep = size > static_cast<off_t>(room) ? size - static_cast<off_t>(room) : 0;
    if (::ftruncate(fd, keep - keep % 4096) != 0) failure_ = "cannot leave room";
    ::close(fd);
  }
}

FullFileSystem::~FullFileSystem() {
  if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
}
