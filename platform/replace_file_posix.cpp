#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor_write.h"
#include "platform/ending_signals.h"
#include "platform/replace_file.h"

namespace {

// The new file's name for the handlers of ending_signals.h, which remove it.
char pending_name[4096];

void Remember(const std::string& name) {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  size_t n = name.size() < sizeof pending_name - 1 ? name.size() : 0;  // a longer name is not cleaned up
  std::memcpy(pending_name, name.data(), n);
  pending_name[n] = '\0';
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

void RemoveReplacementInHandler() {
  if (pending_name[0] != '\0') ::unlink(pending_name);
}

int CreateReplacement(ReplacementFile& file, const std::string& path) {
  file = ReplacementFile{};
  // Renaming over a device or a FIFO would put a plain file in its place
  // (as root, in /dev); it is opened and written to instead.
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode))) {
    file.direct_fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return file.direct_fd >= 0 ? 0 : errno;
  }
  if (int err = CreatePendingFile(path, &file.pending); err != 0) return err;
  Remember(file.pending.path);
  CleanUpOnEndingSignals();
  return 0;
}

int WriteReplacement(ReplacementFile& file, const char* data, size_t size) {
  return WriteAllToDescriptor(file.direct_fd >= 0 ? file.direct_fd : file.pending.fd, data, size);
}

int CommitReplacement(ReplacementFile& file, bool* rename_failed) {
  *rename_failed = false;
  if (file.direct_fd >= 0) {
    int err = ::close(file.direct_fd) == 0 ? 0 : errno;
    file.direct_fd = -1;
    return err;
  }
  int err = ::close(file.pending.fd) == 0 ? 0 : errno;
  file.pending.fd = -1;
  if (err == 0) {
    err = PublishPendingFile(file.pending);
    *rename_failed = err != 0;
  }
  if (err != 0) ::unlink(file.pending.path.c_str());
  Remember("");
  return err;
}

void DiscardReplacement(ReplacementFile& file) {
  if (file.direct_fd >= 0) ::close(file.direct_fd);
  file.direct_fd = -1;
  if (file.pending.fd >= 0) ::close(file.pending.fd);
  file.pending.fd = -1;
  if (!file.pending.path.empty() && !file.pending.published) ::unlink(file.pending.path.c_str());
  Remember("");
}
