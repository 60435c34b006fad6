// Trees published whole, with openat() and friends: every path inside the
// trees is opened one component at a time from a directory descriptor with
// O_NOFOLLOW, so a link planted inside is never followed.

#include "platform/site_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/descriptor_write.h"

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// `path` without its trailing slashes, split into the directory that holds
// it and its last name. False for a path whose last name is no name.
bool SplitPath(std::string path, std::string* parent, std::string* name) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  *parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
  return !name->empty() && *name != "." && *name != "..";
}

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Removes `name` in `dir_fd` and, for a directory, all it holds; links are
// removed, never followed. Returns 0 or the first errno.
int RemoveTreeAt(int dir_fd, const std::string& name) {
  struct stat st;
  if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(dir_fd, name.c_str(), 0) == 0 ? 0 : errno;
  int fd = ::openat(dir_fd, name.c_str(), kDirFlags);
  if (fd < 0) return errno;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    int err = errno;
    ::close(fd);
    return err;
  }
  std::vector<std::string> names;
  while (struct dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  }
  int first = 0;
  for (const std::string& n : names)
    if (int err = RemoveTreeAt(::dirfd(dir), n); err != 0 && first == 0) first = err;
  ::closedir(dir);
  if (::unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) != 0 && first == 0) first = errno;
  return first;
}

// What an interrupted run left beside the tree: names that begin `prefix`.
void RemoveLeftovers(int parent_fd, const std::string& prefix) {
  int fd = ::openat(parent_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  std::vector<std::string> names;
  while (struct dirent* e = ::readdir(dir))
    if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0) names.emplace_back(e->d_name);
  ::closedir(dir);
  for (const std::string& n : names) RemoveTreeAt(parent_fd, n);
}

// The directory part of `path` and its last name.
void SplitInside(const std::string& path, std::string* dir, std::string* leaf) {
  size_t slash = path.rfind('/');
  *dir = slash == std::string::npos ? "" : path.substr(0, slash);
  *leaf = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The new tree's directory `dir` ("" = the tree), made when it is not yet.
int StageDir(SiteTree& tree, const std::string& dir, int* fd) {
  if (dir.empty()) {
    *fd = tree.stage_fd;
    return 0;
  }
  if (auto it = tree.stage_dirs.find(dir); it != tree.stage_dirs.end()) {
    *fd = it->second;
    return 0;
  }
  std::string up, leaf;
  SplitInside(dir, &up, &leaf);
  int up_fd = -1;
  if (int err = StageDir(tree, up, &up_fd); err != 0) return err;
  if (::mkdirat(up_fd, leaf.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  int made = ::openat(up_fd, leaf.c_str(), kDirFlags);
  if (made < 0) return errno;
  tree.stage_dirs[dir] = made;
  *fd = made;
  return 0;
}

// The old tree's directory `dir`, or -1 when it has none there (or a link).
int OldDir(SiteTree& tree, const std::string& dir) {
  if (tree.old_fd < 0) return -1;
  if (dir.empty()) return tree.old_fd;
  if (auto it = tree.old_dirs.find(dir); it != tree.old_dirs.end()) return it->second;
  std::string up, leaf;
  SplitInside(dir, &up, &leaf);
  int up_fd = OldDir(tree, up);
  int fd = up_fd < 0 ? -1 : ::openat(up_fd, leaf.c_str(), kDirFlags);
  tree.old_dirs[dir] = fd;
  return fd;
}

int ReadAt(int fd, char* data, size_t size, uint64_t offset, size_t* got) {
  for (;;) {
    ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
    if (n >= 0) {
      *got = static_cast<size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

// Whether the `size` bytes of `fd` at `offset` are `data`.
bool BytesAt(int fd, uint64_t offset, const char* data, size_t size) {
  constexpr size_t kChunk = 64 * 1024;
  std::unique_ptr<char[]> old(new char[size < kChunk ? size : kChunk]);
  for (size_t at = 0; at < size;) {
    size_t want = size - at < kChunk ? size - at : kChunk, got = 0;
    if (ReadAt(fd, old.get(), want, offset + at, &got) != 0 || got != want) return false;
    if (std::memcmp(old.get(), data + at, want) != 0) return false;
    at += want;
  }
  return true;
}

// `size` bytes of `from` copied to the start of `to`, in the kernel where it can.
int CopyStart(int from, int to, uint64_t size) {
  loff_t in = 0, out = 0;
  while (static_cast<uint64_t>(in) < size) {
    ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<size_t>(size - static_cast<uint64_t>(in)), 0);
    if (n > 0) continue;
    if (n == 0) return EIO;  // the old file is shorter than it was
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    // Where the kernel cannot copy between these files: through a buffer.
    if (::lseek(to, out, SEEK_SET) < 0) return errno;
    constexpr size_t kChunk = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    while (static_cast<uint64_t>(in) < size) {
      size_t want = size - static_cast<uint64_t>(in) < kChunk ? static_cast<size_t>(size - static_cast<uint64_t>(in))
                                                               : kChunk,
             got = 0;
      if (int err = ReadAt(from, buffer.get(), want, static_cast<uint64_t>(in), &got); err != 0) return err;
      if (got == 0) return EIO;
      if (int err = WriteAllToDescriptor(to, buffer.get(), got); err != 0) return err;
      in += static_cast<loff_t>(got);
    }
  }
  // Further writes go on after the bytes copied.
  return ::lseek(to, static_cast<off_t>(size), SEEK_SET) < 0 ? errno : 0;
}

// Makes the new file, with the bytes given so far copied from the old one
// (they are equal), and lets the old one go.
int MakeNewFile(SiteTree& tree, SiteFile& file) {
  int dir_fd = -1;
  int err = StageDir(tree, file.dir, &dir_fd);
  if (err == 0) {
    file.fd = ::openat(dir_fd, file.leaf.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (file.fd < 0) err = errno;
  }
  if (err == 0 && file.size > 0) err = file.old_fd < 0 ? EIO : CopyStart(file.old_fd, file.fd, file.size);
  CloseIfOpen(file.old_fd);
  return err;
}

// The old file, whole, as the new one: a second name for it, made only
// when the name still leads to the file compared.
bool LinkOldFile(SiteTree& tree, SiteFile& file) {
  int dir_fd = -1, old_dir = OldDir(tree, file.dir);
  if (!file.linkable || old_dir < 0 || StageDir(tree, file.dir, &dir_fd) != 0) return false;
  if (::linkat(old_dir, file.leaf.c_str(), dir_fd, file.leaf.c_str(), 0) != 0) return false;
  struct stat compared, linked;
  if (::fstat(file.old_fd, &compared) == 0 && ::fstatat(dir_fd, file.leaf.c_str(), &linked, AT_SYMLINK_NOFOLLOW) == 0 &&
      compared.st_dev == linked.st_dev && compared.st_ino == linked.st_ino)
    return true;
  ::unlinkat(dir_fd, file.leaf.c_str(), 0);
  return false;
}

void CloseTreeDirs(SiteTree& tree) {
  for (auto& [dir, fd] : tree.stage_dirs) CloseIfOpen(fd);
  for (auto& [dir, fd] : tree.old_dirs) CloseIfOpen(fd);
  tree.stage_dirs.clear();
  tree.old_dirs.clear();
  CloseIfOpen(tree.stage_fd);
  CloseIfOpen(tree.old_fd);
}

}  // namespace

int BeginSiteTree(const std::string& dir, SiteTree* tree) {
  std::string parent, name;
  if (!SplitPath(dir, &parent, &name)) return EINVAL;
  struct stat st;
  if (::lstat(dir.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Followed once: the tree is what the link names, and the link stays.
    char target[PATH_MAX];
    ssize_t n = ::readlink(dir.c_str(), target, sizeof target - 1);
    if (n <= 0) return n < 0 ? errno : ENOENT;
    std::string to(target, static_cast<size_t>(n));
    if (to[0] != '/') to = parent + "/" + to;
    if (!SplitPath(to, &parent, &name)) return EINVAL;
  }
  SiteTree t;
  t.name = name;
  t.parent_fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (t.parent_fd < 0) return errno;
  auto fail = [&](int err) {
    CloseIfOpen(t.old_fd);
    CloseIfOpen(t.parent_fd);
    return err;
  };
  if (::flock(t.parent_fd, LOCK_EX | LOCK_NB) != 0) return fail(errno == EWOULDBLOCK ? EBUSY : errno);
  if (::fstatat(t.parent_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) return fail(ELOOP);
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
    t.old_fd = ::openat(t.parent_fd, name.c_str(), kDirFlags);
    if (t.old_fd < 0) return fail(errno);
  } else if (errno != ENOENT) {
    return fail(errno);
  }
  const std::string prefix = "." + name + ".new-";
  RemoveLeftovers(t.parent_fd, prefix);
  t.stage_name = prefix + std::to_string(::getpid());
  if (::mkdirat(t.parent_fd, t.stage_name.c_str(), 0777) != 0) return fail(errno);
  t.stage_fd = ::openat(t.parent_fd, t.stage_name.c_str(), kDirFlags);
  if (t.stage_fd < 0) {
    int err = errno;
    RemoveTreeAt(t.parent_fd, t.stage_name);
    return fail(err);
  }
  // The new tree keeps the permissions the published one was given.
  if (t.old_fd >= 0) ::fchmod(t.stage_fd, st.st_mode & 07777);
  *tree = std::move(t);
  return 0;
}

int CreateSiteFile(SiteTree& tree, const std::string& path, SiteFile* file) {
  *file = SiteFile{};
  SplitInside(path, &file->dir, &file->leaf);
  int old_dir = OldDir(tree, file->dir);
  if (old_dir < 0) return 0;
  // O_NONBLOCK: a FIFO planted in the old tree is opened without a wait.
  int old = ::openat(old_dir, file->leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat was;
  if (old >= 0 && ::fstat(old, &was) == 0 && S_ISREG(was.st_mode)) {
    file->old_fd = old;
    file->old_size = static_cast<uint64_t>(was.st_size);
    // A file with a name outside the tree, or someone else's, is never
    // shared with the new tree.
    file->linkable = was.st_uid == ::geteuid() && was.st_nlink == 1;
  } else if (old >= 0) {
    ::close(old);
  }
  return 0;
}

int WriteSiteFileBytes(SiteTree& tree, SiteFile& file, const char* data, size_t size) {
  if (size == 0) return 0;
  if (file.fd < 0 && file.old_fd >= 0 && file.size + size <= file.old_size && BytesAt(file.old_fd, file.size, data, size)) {
    file.size += size;
    return 0;
  }
  if (file.fd < 0)
    if (int err = MakeNewFile(tree, file); err != 0) return err;
  if (int err = WriteAllToDescriptor(file.fd, data, size); err != 0) return err;
  file.size += size;
  return 0;
}

int FinishSiteFile(SiteTree& tree, SiteFile& file) {
  int err = 0;
  if (file.fd < 0 && file.old_fd >= 0 && file.size == file.old_size) {
    // Every byte the old file's.
    struct stat was;
    if (!LinkOldFile(tree, file)) {
      const bool timed = ::fstat(file.old_fd, &was) == 0;
      err = MakeNewFile(tree, file);
      if (err == 0 && timed) {
        const struct timespec times[2] = {was.st_atim, was.st_mtim};
        ::futimens(file.fd, times);
      }
    }
  } else if (file.fd < 0) {
    err = MakeNewFile(tree, file);
  }
  CloseIfOpen(file.old_fd);
  if (file.fd >= 0 && ::close(file.fd) != 0 && err == 0) err = errno;
  file.fd = -1;
  return err;
}

void CloseSiteFile(SiteFile& file) {
  CloseIfOpen(file.old_fd);
  CloseIfOpen(file.fd);
}

int WriteSiteFile(SiteTree& tree, const std::string& path, const char* data, size_t size) {
  SiteFile file;
  int err = CreateSiteFile(tree, path, &file);
  if (err == 0) err = WriteSiteFileBytes(tree, file, data, size);
  if (err != 0) {
    CloseSiteFile(file);
    return err;
  }
  return FinishSiteFile(tree, file);
}

int OpenSiteScratch(SiteTree& tree, int* fd) {
  *fd = ::openat(tree.stage_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (*fd >= 0) return 0;
  // A file system without unnamed files: a named one, unlinked at once.
  const std::string name = ".scratch";
  *fd = ::openat(tree.stage_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (*fd < 0) return errno;
  ::unlinkat(tree.stage_fd, name.c_str(), 0);
  return 0;
}

int ReadScratchAt(int fd, char* data, size_t size, uint64_t offset, size_t* got) {
  return ReadAt(fd, data, size, offset, got);
}

void CloseSiteFile(int fd) {
  if (fd >= 0) ::close(fd);
}

int PublishSiteTree(SiteTree& tree) {
  const bool had_old = tree.old_fd >= 0;
  CloseTreeDirs(tree);
  const char* stage = tree.stage_name.c_str();
  const char* name = tree.name.c_str();
  int err = 0;
  if (::renameat2(tree.parent_fd, stage, tree.parent_fd, name, had_old ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0)
    err = errno;
  if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
    // A file system that cannot exchange: the old tree steps aside first,
    // which leaves a moment without one.
    err = 0;
    const std::string aside = "." + tree.name + ".new-old-" + std::to_string(::getpid());
    if (had_old && ::renameat(tree.parent_fd, name, tree.parent_fd, aside.c_str()) != 0) err = errno;
    if (err == 0 && ::renameat(tree.parent_fd, stage, tree.parent_fd, name) != 0) {
      err = errno;
      if (had_old) ::renameat(tree.parent_fd, aside.c_str(), tree.parent_fd, name);
    }
    if (err == 0 && had_old) ::renameat(tree.parent_fd, aside.c_str(), tree.parent_fd, stage);
  }
  if (err != 0) {
    RemoveTreeAt(tree.parent_fd, tree.stage_name);
    CloseIfOpen(tree.parent_fd);
    return err;
  }
  tree.published = true;
  // The old tree now has the new one's name beside it.
  ::fsync(tree.parent_fd);
  RemoveTreeAt(tree.parent_fd, tree.stage_name);
  CloseIfOpen(tree.parent_fd);
  return 0;
}

void DiscardSiteTree(SiteTree& tree) {
  CloseTreeDirs(tree);
  if (tree.parent_fd < 0) return;
  if (!tree.published) RemoveTreeAt(tree.parent_fd, tree.stage_name);
  CloseIfOpen(tree.parent_fd);
}
