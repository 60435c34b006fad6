#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor_write.h"
#include "platform/ending_signals.h"
#include "platform/failure_reason.h"
#include "platform/replace_file.h"

namespace {

// The new file's name for the handlers of ending_signals.h, which remove it.
char pending_name[4096];

// Called with every signal blocked, or blocks them itself.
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

bool DescriptorOfOutputName(const std::string& name, int* fd) {
  std::string plain;  // the name without repeated separators and `.` components
  size_t i = 0;
  while (i < name.size()) {
    size_t end = name.find('/', i);
    if (end == std::string::npos) end = name.size();
    std::string component = name.substr(i, end - i);
    if (!component.empty() && component != ".") plain += "/" + component;
    i = end + 1;
  }
  if (name.empty() || name[0] != '/') return false;
  if (plain == "/dev/stdin") return *fd = 0, true;
  if (plain == "/dev/stdout") return *fd = 1, true;
  if (plain == "/dev/stderr") return *fd = 2, true;
  for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    std::string p = prefix;
    if (plain.size() <= p.size() || plain.compare(0, p.size(), p) != 0 || plain.size() - p.size() > 9) continue;
    int number = 0;
    for (size_t k = p.size(); k < plain.size(); ++k) {
      if (plain[k] < '0' || plain[k] > '9') return false;
      number = number * 10 + (plain[k] - '0');
    }
    *fd = number;
    return true;
  }
  return false;
}

int CreateReplacement(ReplacementFile& file, const std::string& path) {
  file = ReplacementFile{};
  if (int fd = -1; DescriptorOfOutputName(path, &fd)) {
    file.direct_fd = fd;
    return 0;
  }
  // Renaming over a device or a FIFO would put a plain file in its place
  // (as root, in /dev): one named itself is opened and written to. A link
  // is never followed, whatever it points to; it is replaced below.
  struct stat target {};
  if (::lstat(path.c_str(), &target) == 0) {
    if (S_ISBLK(target.st_mode)) return kIsABlockDevice;
    if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)) {
      int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) return errno;
      struct stat opened {};
      // Something else put at the name between the two calls is not written.
      if (::fstat(fd, &opened) != 0 || opened.st_dev != target.st_dev || opened.st_ino != target.st_ino) {
        ::close(fd);
        return EAGAIN;
      }
      file.direct_fd = fd;
      file.owns_direct = true;
      return 0;
    }
  }
  // No signal between the creation and the note of its name: a handler
  // that ran there would leave the new file behind.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  UndoAlsoInHandler(RemoveReplacementInHandler);
  CleanUpOnEndingSignals();
  int err = CreatePendingFile(path, &file.pending);
  if (err == 0) Remember(file.pending.path);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return err;
}

int WriteReplacement(ReplacementFile& file, const char* data, size_t size) {
  return WriteAllToDescriptor(file.direct_fd >= 0 ? file.direct_fd : file.pending.fd, data, size);
}

int CommitReplacement(ReplacementFile& file, bool* rename_failed) {
  *rename_failed = false;
  if (file.direct_fd >= 0) {
    int err = file.owns_direct && ::close(file.direct_fd) != 0 ? errno : 0;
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
  if (file.direct_fd >= 0 && file.owns_direct) ::close(file.direct_fd);
  file.direct_fd = -1;
  if (file.pending.fd >= 0) ::close(file.pending.fd);
  file.pending.fd = -1;
  if (!file.pending.path.empty() && !file.pending.published) ::unlink(file.pending.path.c_str());
  Remember("");
}
