// What standard error says about a file whose failure the screen reports.

#include "dos/file_failure_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/dos_files.h"
#include "tests/support/process_runner.h"

namespace {

// Q: stands for a temporary directory, so the expected host paths are built from dir. Z: is unset,
// so it has no host directory even if the caller's environment names one.
class FileFailureMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir();
    // A fatal failure here keeps the test body from running and leaves Q: unset.
    ASSERT_FALSE(dir.empty());
    ::setenv("XFERBY_DRIVE_Q", dir.c_str(), 1);
    ::unsetenv("XFERBY_DRIVE_Z");
  }
  // The environment belongs to the whole process, so the mapping would otherwise reach later
  // tests.
  void TearDown() override { ::unsetenv("XFERBY_DRIVE_Q"); }
  std::string dir;
};

TEST_F(FileFailureMessageTest, NamesTheDosNameTheHostPathAndTheReason) {
  // The directories are lower case while the DOS names are upper case, so "bbs/data" in an
  // expected path shows that they were looked up on disk.
  ASSERT_TRUE(std::system(("mkdir -p '" + dir + "/bbs/data'").c_str()) == 0);
  struct Case {
    FileStep step;
    std::string name;
    // Both numbers shape the reason: EIO reads as a record cut short with kDosDiskReadError but as
    // the system's text with kDosReadFault, and a sys_errno of 0 leaves the DOS number.
    int dos_error, sys_errno;
    std::string message;
  };
  const Case cases[] = {
      // The directory that exists is matched without regard to case; the
      // missing file is kept as written.
      {FileStep::Open, "Q:\\BBS\\DATA\\FBOARDS.DAT", 2, ENOENT,
       "cannot open Q:\\BBS\\DATA\\FBOARDS.DAT (host path " + dir + "/bbs/data/FBOARDS.DAT): " +
           std::strerror(ENOENT)},
      {FileStep::Read, "Q:\\BBS\\STATUS.DAT", kDosDiskReadError, EIO,
       "cannot read Q:\\BBS\\STATUS.DAT (host path " + dir + "/bbs/STATUS.DAT): the file ends inside a record"},
      {FileStep::Read, "q:\\X.DIR", kDosReadFault, EIO,
       "cannot read q:\\X.DIR (host path " + dir + "/X.DIR): " + std::strerror(EIO)},
      {FileStep::Close, "Q:\\X.DIR", kDosInvalidHandle, EBADF,
       "cannot close Q:\\X.DIR (host path " + dir + "/X.DIR): " + std::strerror(EBADF)},
      // A host path that is its own host path is named once.
      {FileStep::Create, "XFERBY.TXT", 5, EACCES, "cannot create XFERBY.TXT: " + std::string(std::strerror(EACCES))},
      {FileStep::Open, "Q:\\X", 12, 0, "cannot open Q:\\X (host path " + dir + "/X): DOS error 12"},
      // A drive letter without its variable, in either case.
      {FileStep::Open, "Z:\\BBS\\USER.LST", 2, ENOENT,
       "cannot open Z:\\BBS\\USER.LST: drive Z: has no host directory; set XFERBY_DRIVE_Z to the directory "
       "that stands for Z:, or name it under [drives] in xferby.toml"},
      {FileStep::Open, "z:USER.LST", 2, ENOENT,
       "cannot open z:USER.LST: drive Z: has no host directory; set XFERBY_DRIVE_Z to the directory that "
       "stands for Z:, or name it under [drives] in xferby.toml"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileFailureMessage(c.step, c.name, c.dos_error, c.sys_errno), c.message);
}

TEST_F(FileFailureMessageTest, ANulByteIsNotTakenForAnUnmappedDrive) {
  // The length is given because a plain C string would end at the NUL; Q, :, \, A, NUL and B make
  // 6.
  std::string name("Q:\\A\0B", 6);
  std::string message = FileFailureMessage(FileStep::Open, name, 2, ENOENT);
  EXPECT_EQ(message.find("drive"), std::string::npos) << message;
  EXPECT_EQ(message.substr(0, 12), "cannot open ");
}

}  // namespace
