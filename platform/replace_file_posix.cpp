#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/descriptor_write.h"
#include "platform/replace_file.h"

namespace {

constexpr int kNameAttempts = 100;

// The directory part of `path` with its separator, or "" for the current one.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int CreateReplacement(ReplacementFile& file, const std::string& path) {
  file = ReplacementFile{};
  file.path = path;
  // A hidden name in the same directory (so the rename stays on one file
  // system), unique to this process; O_EXCL refuses anything already there.
  std::string base = DirectoryOf(path) + "." + path.substr(DirectoryOf(path).size());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file.handle = fd;
      file.temp_path = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int WriteReplacement(ReplacementFile& file, const char* data, size_t size) {
  return WriteAllToDescriptor(file.handle, data, size);
}

int CommitReplacement(ReplacementFile& file) {
  int err = 0;
  if (::close(file.handle) != 0) err = errno;
  file.handle = -1;
  if (err == 0 && ::rename(file.temp_path.c_str(), file.path.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(file.temp_path.c_str());
  return err;
}

void DiscardReplacement(ReplacementFile& file) {
  if (file.handle >= 0) ::close(file.handle);
  file.handle = -1;
  if (!file.temp_path.empty()) ::unlink(file.temp_path.c_str());
}
