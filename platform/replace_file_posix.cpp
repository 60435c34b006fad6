#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_write.h"
#include "platform/replace_file.h"

int CreateReplacement(ReplacementFile& file, const std::string& path) {
  file = ReplacementFile{};
  return CreatePendingFile(path, &file.pending);
}

int WriteReplacement(ReplacementFile& file, const char* data, size_t size) {
  return WriteAllToDescriptor(file.pending.fd, data, size);
}

int CommitReplacement(ReplacementFile& file) {
  int err = ::close(file.pending.fd) == 0 ? 0 : errno;
  file.pending.fd = -1;
  if (err == 0) err = PublishPendingFile(file.pending);
  if (err != 0) ::unlink(file.pending.path.c_str());
  return err;
}

void DiscardReplacement(ReplacementFile& file) {
  if (file.pending.fd >= 0) ::close(file.pending.fd);
  file.pending.fd = -1;
  if (!file.pending.path.empty() && !file.pending.published) ::unlink(file.pending.path.c_str());
}
