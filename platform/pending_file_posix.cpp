// Files created beside the name they are to take and renamed over it.

#include "platform/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

namespace {

constexpr int kNameAttempts = 100;

// Final path -> the name its file stayed under when the rename failed.
std::map<std::string, std::string>& Unpublished() {
  static std::map<std::string, std::string> files;
  return files;
}

// The longest name of one directory entry the file systems in use allow.
constexpr size_t kNameMax = 255;

// `<name>.<pid>.tmp` beside the final name; a final name too long to take
// the suffix gives up the end of its last component for it, so the new
// file can be made beside any name the file system allows.
std::string TemporaryName(const std::string& final_path, int attempt) {
  std::string suffix = "." + std::to_string(::getpid());
  if (attempt > 0) suffix += "-" + std::to_string(attempt);
  suffix += ".tmp";
  size_t slash = final_path.rfind('/');
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::string name = final_path;
  if (name.size() - base + suffix.size() > kNameMax) name.resize(base + kNameMax - suffix.size());
  return name + suffix;
}

}  // namespace

int CreatePendingFile(const std::string& final_path, PendingFile* file) {
  struct stat st;
  if (::lstat(final_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EISDIR;
  // O_EXCL fails on anything already there, a link included; a name left by
  // an earlier run of the same process id is passed over, never reused.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string path = TemporaryName(final_path, attempt);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *file = PendingFile{fd, path, final_path, false};
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int PublishPendingFile(PendingFile& file) {
  if (file.published) return 0;
  if (::rename(file.path.c_str(), file.final_path.c_str()) != 0) {
    int err = errno;
    Unpublished()[file.final_path] = file.path;
    return err;
  }
  Unpublished().erase(file.final_path);
  file.published = true;
  return 0;
}

std::string UnpublishedPendingPath(const std::string& final_path) {
  auto it = Unpublished().find(final_path);
  struct stat st;
  if (it == Unpublished().end() || ::lstat(it->second.c_str(), &st) != 0) return "";
  return it->second;
}
