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

std::string TemporaryName(const std::string& final_path, int attempt) {
  std::string name = final_path + "." + std::to_string(::getpid());
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name + ".tmp";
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
