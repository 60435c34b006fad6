// A directory read to match a name's case that fails: for lack of
// descriptors or memory the open fails with that errno, as the open itself
// would; for any other reason, or for a name that is not there, the name is
// missing. opendir and readdir are replaced in this test program by
// versions that fail for one chosen directory and pass every other call on.

#include <dirent.h>
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

struct DirectoryFault {
  std::string dir;      // the host path whose reads fail
  int open_errno = 0;   // opendir fails with this
  int read_errno = 0;   // or the first readdir does
  DIR* opened = nullptr;
};
DirectoryFault fault;

}  // namespace

extern "C" DIR* opendir(const char* name) {
  static auto real = reinterpret_cast<DIR* (*)(const char*)>(::dlsym(RTLD_NEXT, "opendir"));
  if (fault.open_errno != 0 && fault.dir == name) {
    errno = fault.open_errno;
    return nullptr;
  }
  DIR* d = real(name);
  if (fault.read_errno != 0 && fault.dir == name) fault.opened = d;
  return d;
}

extern "C" struct dirent* readdir(DIR* d) {
  static auto real = reinterpret_cast<struct dirent* (*)(DIR*)>(::dlsym(RTLD_NEXT, "readdir"));
  if (fault.opened != nullptr && d == fault.opened) {
    errno = fault.read_errno;
    return nullptr;
  }
  return real(d);
}

namespace {

constexpr const char* kListing = "C:\\FILES\\UPLOADS.DIR";

// Drive C: is a new directory holding files/uploads.dir (in lower case, so
// its open matches FILES and UPLOADS.DIR), EXACT.DAT and lower.dat.
class DirectoryReadFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempDir();
    ASSERT_FALSE(root.empty());
    for (const char* name : {"/files/uploads.dir", "/EXACT.DAT", "/lower.dat"})
      ASSERT_TRUE(WriteHostFile(root + name, "x"));
    ::setenv("XFERBY_DRIVE_C", root.c_str(), 1);
    SetFileSystem(nullptr);
    FileMode = 0x40;
  }
  void TearDown() override {
    fault = DirectoryFault{};
    FileMode = 2;
    ::unsetenv("XFERBY_DRIVE_C");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // Opens and closes `dos_name`; the DOS error of the open.
  static int Open(const std::string& dos_name, RecordFile* file) {
    int err = OpenRecordFile(*file, dos_name, 1);
    if (err == 0) CloseRecordFile(*file);
    return err;
  }
  static int Open(const std::string& dos_name) {
    RecordFile file;
    return Open(dos_name, &file);
  }

  std::string root;
};

// Both orders of the open: the name as written first (after a name that
// needed no matching) and matching first (after one that did).
TEST_F(DirectoryReadFailure, LackOfResourcesFailsTheOpenWithItsErrno) {
  struct Case {
    int err;
    bool in_readdir;
    int dos_error;
  };
  const Case cases[] = {
      {EMFILE, false, kDosTooManyOpenFiles}, {ENFILE, false, kDosTooManyOpenFiles},
      {ENOMEM, false, kDosNotEnoughMemory},  {ENOMEM, true, kDosNotEnoughMemory},
  };
  for (const Case& c : cases) {
    for (const char* before : {"C:\\EXACT.DAT", "C:\\LOWER.DAT"}) {
      SCOPED_TRACE(std::string(c.in_readdir ? "readdir " : "opendir ") + std::strerror(c.err) + ", after " +
                   before);
      ASSERT_EQ(Open(before), 0);
      // The directory changes, so the open reads it again however long ago
      // the last read was (an index read long after the last change is kept).
      std::filesystem::last_write_time(root + "/files", std::filesystem::file_time_type::clock::now());
      fault = DirectoryFault{root + "/files", c.in_readdir ? 0 : c.err, c.in_readdir ? c.err : 0};
      RecordFile file;
      EXPECT_EQ(Open(kListing, &file), c.dos_error);
      EXPECT_EQ(file.last_errno, c.err);
      EXPECT_TRUE(OpenFailedForLackOfResources(file));
      fault = DirectoryFault{};
      EXPECT_EQ(Open(kListing), 0) << "the failed read was kept as the directory's index";
    }
  }
}

TEST_F(DirectoryReadFailure, OtherFailuresAndMissingNamesStayMissing) {
  for (bool in_readdir : {false, true}) {
    SCOPED_TRACE(in_readdir ? "readdir" : "opendir");
    fault = DirectoryFault{root + "/files", in_readdir ? 0 : EACCES, in_readdir ? EACCES : 0};
    RecordFile file;
    EXPECT_EQ(Open(kListing, &file), kDosFileNotFound);
    EXPECT_FALSE(OpenFailedForLackOfResources(file));
  }
  // A directory that is not there is never read: its name is missing.
  fault = DirectoryFault{root + "/NOPE", ENOMEM, 0};
  EXPECT_EQ(Open("C:\\NOPE\\UPLOADS.DIR"), kDosFileNotFound);
  fault = DirectoryFault{};
  EXPECT_EQ(Open("C:\\FILES\\MISSING.DIR"), kDosFileNotFound);
}

}  // namespace
