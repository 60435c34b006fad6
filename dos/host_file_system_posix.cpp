// The real file system: DOS names resolved to host paths, regular files only.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "dos/dos_path.h"
#include "dos/file_system.h"
#include "dos/read_ahead.h"
#include "platform/descriptor_write.h"
#include "platform/output_guard.h"
#include "platform/pending_file.h"

namespace {

class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    int flags = access == FileAccess::Read ? O_RDONLY
                : access == FileAccess::Write ? O_WRONLY
                                              : O_RDWR;
    // The type is checked before the open (see OpenRegular); O_NONBLOCK is
    // kept for a FIFO put there between the check and the open, which is
    // then refused. On a regular file the flag changes nothing, so it is
    // left set (a read told to wait clears it, see Read).
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    just_opened_ = Opened{};
    DosPathParts parts;
    if (!DosNameParts(dos_name, &parts)) return ENOENT;
    Opened opened;
    int err = OpenParts(parts, flags, &opened);
    // The read-ahead threads hold a few descriptors for a moment: when
    // they are what is lacking, they stop and the open is tried again.
    if ((err == EMFILE || err == ENFILE) && StopReadAhead()) err = OpenParts(parts, flags, &opened);
    if (err != 0) return err;
    just_opened_ = opened;
    *handle = opened.fd;
    return 0;
  }

  int Create(const std::string& dos_name, int* handle) override {
    just_opened_ = Opened{};
    std::string path;
    if (!OwnNameToHostPath(dos_name, &path)) return ENOENT;
    PendingFile file;
    if (int err = CreatePendingFile(path, &file); err != 0) return err;
    created_[file.fd] = file;
    *handle = file.fd;
    return 0;
  }

  int Publish(int handle) override {
    just_opened_ = Opened{};
    auto it = created_.find(handle);
    return it == created_.end() ? EBADF : PublishPendingFile(it->second);
  }

  // One read: on a regular file fewer bytes than asked for means the file
  // ended there for now, and the caller reads again only when it needs more.
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override {
    just_opened_ = Opened{};
    for (;;) {
      ssize_t n = ReadOnce(handle, buffer, want);
      if (n >= 0) {
        *got = static_cast<size_t>(n);
        return 0;
      }
      if (errno == EINTR) continue;
      // A file system that honours O_NONBLOCK on a regular file: blocking
      // reads from here on.
      if (errno == EAGAIN) {
        int fl = ::fcntl(handle, F_GETFL);
        if (fl >= 0 && (fl & O_NONBLOCK) != 0 && ::fcntl(handle, F_SETFL, fl & ~O_NONBLOCK) == 0) continue;
        errno = EAGAIN;
      }
      *got = 0;
      return errno;
    }
  }

  int Write(int handle, const uint8_t* data, size_t size) override {
    just_opened_ = Opened{};
    return WriteAllToDescriptor(handle, reinterpret_cast<const char*>(data), size);
  }

  // The first query right after the open, before any other call, is
  // answered with the size the open's own type check read a moment ago, so
  // a listing costs no second fstat before its first read. Nothing of the
  // file has been seen in between: a change made since meets the walk at
  // its first read, as a change made just after a query would.
  int Size(int handle, int64_t* size) override {
    const Opened opened = just_opened_;
    just_opened_ = Opened{};
    if (handle == opened.fd && handle >= 0) {
      *size = opened.size;
      return 0;
    }
    struct stat st;
    if (::fstat(handle, &st) != 0) return errno;
    *size = st.st_size;
    return 0;
  }

  int Seek(int handle, int64_t offset) override {
    just_opened_ = Opened{};
    if (::lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
    return 0;
  }

  int Close(int handle) override {
    just_opened_ = Opened{};
    created_.erase(handle);
    return ::close(handle) == 0 ? 0 : errno;
  }

 private:
  std::map<int, PendingFile> created_;  // the files Create made, by handle

  // An opened file: its descriptor and its size as the open found it.
  struct Opened {
    int fd = -1;
    int64_t size = 0;
  };
  Opened just_opened_;  // the file the last call opened, if it was an open

  // Opens the file `parts` name; returns an errno. The name as written
  // first: when that opens, matching the components would have chosen the
  // same path, and a walk of the area listings saves a look-up per
  // component. On a host whose names needed matching the last time,
  // matching comes first: it takes the name as written when that exists,
  // and saves the open that would fail. Matching takes every component,
  // the file's own name too, from a settled index without asking its
  // directory; when that path does not open (a name renamed or removed
  // since the index was read), every directory on the way is asked again
  // and the name it then gives is tried. A directory that cannot be read
  // for lack of descriptors or memory fails the open with that errno, as
  // the open itself would: the name is not known to be missing.
  int OpenParts(const DosPathParts& parts, int flags, Opened* opened_file) {
    int lack = 0;
    const std::string exact = HostPathOfParts(parts, PathMatching::AsWritten, &lack);
    if (!names_needed_matching_) {
      // Something there under the name as written is what matching takes.
      int err = OpenRegular(exact, flags, opened_file);
      if (err != ENOENT && err != ENOTDIR) return err;
    }
    std::string path = HostPathOfParts(parts, PathMatching::TrustSettledIndex, &lack);
    if (lack != 0) return lack;
    names_needed_matching_ = exact != path;
    int open_errno = OpenRegular(path, flags, opened_file);
    // A directory on the way, or the file's own, may have changed since it
    // was matched.
    if (open_errno != ENOENT && open_errno != ENOTDIR) return open_errno;
    std::string checked = HostPathOfParts(parts, PathMatching::AskEveryDirectory, &lack);
    if (lack != 0) return lack;
    if (checked == path) return open_errno;
    return OpenRegular(checked, flags, opened_file);
  }

  // Opens `path` when it is a regular file. Its type is asked first, so
  // that a FIFO's writer or a device never sees an open; what the open gave
  // is asked again, as the name may have changed in between. A file this
  // run writes is closed again at once. Returns 0, an errno,
  // kNotARegularFile or kIsTheRunsOutput.
  static int OpenRegular(const std::string& path, int flags, Opened* opened_file) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return kNotARegularFile;
    int opened = ::open(path.c_str(), flags);
    if (opened < 0) return errno == EISDIR || errno == ENXIO ? kNotARegularFile : errno;
    int err = 0;
    if (::fstat(opened, &st) != 0)
      err = errno;
    else if (!S_ISREG(st.st_mode))
      err = kNotARegularFile;
    else if (IsGuardedOutput(st.st_dev, st.st_ino) || IsInGuardedTree(path))
      err = kIsTheRunsOutput;
    if (err != 0) {
      ::close(opened);
      return err;
    }
    *opened_file = Opened{opened, st.st_size};
    return 0;
  }

  // Until a cold cache is noticed, each read first asks for the bytes only
  // if they are in memory, which costs no more than a read; when they are
  // not, read-ahead starts and the read waits for the disk as usual.
  static ssize_t ReadOnce(int handle, uint8_t* buffer, size_t want) {
    if (ReadAheadProbing()) {
      struct iovec part = {buffer, want};
      ssize_t n = ::preadv2(handle, &part, 1, -1, RWF_NOWAIT);
      if (n >= 0 || errno == EINTR) return n;
      if (errno == EAGAIN) {
        NoteColdRead();
      } else if (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS) {
        NoteProbeUnsupported();
      } else {
        return n;
      }
    }
    return ::read(handle, buffer, want);
  }

  bool names_needed_matching_ = false;  // the last matched open differed from the name as written
};

PosixFileSystem host_file_system;
FileSystem* current = &host_file_system;

}  // namespace

FileSystem& HostFileSystem() { return host_file_system; }
FileSystem& CurrentFileSystem() { return *current; }
void SetFileSystem(FileSystem* fs) { current = fs ? fs : &host_file_system; }
