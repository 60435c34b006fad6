#pragma once
// A small file system of its own, mounted over a directory and filled, so
// that writing a file there fails with ENOSPC as on a full disk. It is a
// tmpfs in a mount namespace private to the test process (and to the
// programs it starts), inside a user namespace when the test does not run
// as root; the host's mounts never see it. Unmounted when it goes.

#include <string>

class FullFileSystem {
 public:
  // Mounts over `dir` (which must exist; what it holds is hidden until the
  // unmount) and fills it to within `room` bytes, rounded down to pages.
  explicit FullFileSystem(const std::string& dir, size_t room = 0);
  ~FullFileSystem();
  FullFileSystem(const FullFileSystem&) = delete;
  FullFileSystem& operator=(const FullFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  // Why it could not be made (for the test's skip message).
  const std::string& Failure() const { return failure_; }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string failure_;
};
