// The real file system: DOS names resolved to host paths, regular files only.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/pending_file.h"

namespace {

class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    int flags = access == FileAccess::Read ? O_RDONLY
                : access == FileAccess::Write ? O_WRONLY
                                              : O_RDWR;
    // O_NONBLOCK keeps a FIFO from holding the open; it is refused below.
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // The name as written first: when that opens, matching the components
    // would have chosen the same path, and a walk of the area listings
    // saves a look-up per component.
    std::string path;
    int fd = DosNameToExactHostPath(dos_name, &path) ? ::open(path.c_str(), flags) : -1;
    if (fd < 0) {
      if (!DosNameToHostPath(dos_name, &path)) return ENOENT;
      fd = ::open(path.c_str(), flags);
    }
    // A directory, or a FIFO without a reader opened for writing, is not a
    // file: it fails as a missing one does.
    if (fd < 0) return errno == EISDIR || errno == ENXIO ? ENOENT : errno;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return ENOENT;
    }
    // Back to blocking reads. F_SETFL changes only the status flags, and of
    // those the open set O_NONBLOCK alone, so no F_GETFL is needed first.
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    *handle = fd;
    return 0;
  }

  int Create(const std::string& dos_name, int* handle) override {
    std::string path;
    if (!DosNameToHostPath(dos_name, &path)) return ENOENT;
    PendingFile file;
    if (int err = CreatePendingFile(path, &file); err != 0) return err;
    created_[file.fd] = file;
    *handle = file.fd;
    return 0;
  }

  int Publish(int handle) override {
    auto it = created_.find(handle);
    return it == created_.end() ? EBADF : PublishPendingFile(it->second);
  }

  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override {
    size_t total = 0;
    while (total < want) {
      ssize_t n = ::read(handle, buffer + total, want - total);
      if (n < 0) {
        if (errno == EINTR) continue;
        *got = total;
        return errno;
      }
      if (n == 0) break;
      total += static_cast<size_t>(n);
    }
    *got = total;
    return 0;
  }

  int Write(int handle, const uint8_t* data, size_t size) override {
    size_t done = 0;
    while (done < size) {
      ssize_t n = ::write(handle, data + done, size - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<size_t>(n);
    }
    return 0;
  }

  int Size(int handle, int64_t* size) override {
    struct stat st;
    if (::fstat(handle, &st) != 0) return errno;
    *size = st.st_size;
    return 0;
  }

  int Seek(int handle, int64_t offset) override {
    if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
    return 0;
  }

  int Close(int handle) override {
    created_.erase(handle);
    return ::close(handle) == 0 ? 0 : errno;
  }

 private:
  std::map<int, PendingFile> created_;  // the files Create made, by handle
};

PosixFileSystem host_file_system;
FileSystem* current = &host_file_system;

}  // namespace

FileSystem& HostFileSystem() { return host_file_system; }
FileSystem& CurrentFileSystem() { return *current; }
void SetFileSystem(FileSystem* fs) { current = fs ? fs : &host_file_system; }
