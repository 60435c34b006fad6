// Read-ahead: when it starts, what the threads do with the names they are
// handed, and that nothing they are handed can hold them.

#include "dos/read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

class ReadAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFileSystem(nullptr);
    FileMode = 0x40;
    dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    ::setenv("XFERBY_DRIVE_C", dir.c_str(), 1);
  }
  void TearDown() override {
    SetReadAheadModeForTest(ReadAheadMode::Auto);
    ::unsetenv("XFERBY_DRIVE_C");
    FileMode = 2;
  }
  // Reads the first record of C:\<name>, as the walk would.
  void ReadFirstRecord(const std::string& name) {
    RecordFile file;
    ASSERT_EQ(OpenRecordFile(file, "C:\\" + name, 147), 0);
    const uint8_t* record = nullptr;
    ASSERT_EQ(ReadRecordInPlace(file, &record), 0);
    ASSERT_EQ(CloseRecordFile(file), 0);
  }
  std::string dir;
};

// Drops the file's pages from memory; false when the system still has them
// or cannot say so without waiting (a file system kept in memory, a kernel
// without RWF_NOWAIT). The check looks at the file's last page, since the
// miss starts the system's read-ahead from there; the first stays cold.
bool MakeCold(const std::string& path, size_t size) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  ::fsync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  char byte;
  struct iovec one = {&byte, 1};
  bool cold = ::preadv2(fd, &one, 1, static_cast<off_t>(size - 1), RWF_NOWAIT) < 0 && errno == EAGAIN;
  ::close(fd);
  return cold;
}

TEST_F(ReadAheadTest, StartsOnlyWhenAReadFindsTheDiskCold) {
  const std::string listing(147 * 20000, 'x');  // 2.9 MB: its first and last pages far apart
  ASSERT_TRUE(WriteHostFile(dir + "/WARM.DIR", listing));
  ASSERT_TRUE(WriteHostFile(dir + "/COLD.DIR", listing));
  SetReadAheadModeForTest(ReadAheadMode::Auto);
  ReadFirstRecord("WARM.DIR");
  EXPECT_FALSE(ReadAheadWanted()) << "a file in memory starts nothing";
  if (!MakeCold(dir + "/COLD.DIR", listing.size())) GTEST_SKIP() << "this file system cannot show a cold read";
  ReadFirstRecord("COLD.DIR");
  EXPECT_TRUE(ReadAheadWanted());

  SetReadAheadModeForTest(ReadAheadMode::Off);
  ASSERT_TRUE(MakeCold(dir + "/COLD.DIR", listing.size()));
  ReadFirstRecord("COLD.DIR");
  EXPECT_FALSE(ReadAheadWanted()) << "switched off, it stays off";
}

// Whether every 64 KiB of the file is in memory, asked without waiting.
bool AllInMemory(const std::string& path, size_t size) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  char byte;
  struct iovec one = {&byte, 1};
  bool in = true;
  for (size_t at = 0; in && at < size; at += 64 * 1024)
    in = ::preadv2(fd, &one, 1, static_cast<off_t>(at), RWF_NOWAIT) == 1;
  ::close(fd);
  return in;
}

// A long listing is read ahead to its end, not only its start: the walk
// meets no cold page in it.
TEST_F(ReadAheadTest, ALongListingIsInMemoryToItsEnd) {
  const std::string listing(147 * 20000, 'x');  // 2.9 MB
  ASSERT_TRUE(WriteHostFile(dir + "/LONG.DIR", listing));
  if (!MakeCold(dir + "/LONG.DIR", listing.size())) GTEST_SKIP() << "this file system cannot show a cold read";
  SetReadAheadModeForTest(ReadAheadMode::On);
  ReadAheadFiles({"C:\\LONG.DIR"});
  WaitForReadAheadForTest();
  EXPECT_TRUE(AllInMemory(dir + "/LONG.DIR", listing.size()));
}

TEST_F(ReadAheadTest, ThreadsTakeEveryNameAndNothingHoldsThem) {
  ASSERT_TRUE(WriteHostFile(dir + "/files/area1.dir", std::string(147, 'x')));
  ASSERT_TRUE(WriteHostFile(dir + "/FILES/AREA2.DIR", std::string(147, 'y')));
  ASSERT_EQ(::mkdir((dir + "/AREA3.DIR").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir + "/AREA4.DIR").c_str(), 0644), 0);  // no writer: an open for reading must not wait
  const std::vector<std::string> names = {"C:\\FILES\\AREA1.DIR", "C:\\FILES\\AREA2.DIR", "C:\\AREA3.DIR",
                               "C:\\AREA4.DIR",       "C:\\MISSING\\AREA5.DIR", "Q:\\NO\\DRIVE.DIR",
                               "C:\\" + std::string(200, 'N')};
  SetReadAheadModeForTest(ReadAheadMode::On);
  const long before = FilesReadAheadForTest();
  ReadAheadFiles(names);
  WaitForReadAheadForTest();
  EXPECT_EQ(FilesReadAheadForTest() - before, static_cast<long>(names.size()));

  // Stopped, it takes no more names, and the walk's own reads go on.
  EXPECT_TRUE(StopReadAhead());
  EXPECT_FALSE(ReadAheadWanted());
  ReadAheadFiles({names[0]});
  WaitForReadAheadForTest();
  EXPECT_EQ(FilesReadAheadForTest() - before, static_cast<long>(names.size()));
  ReadFirstRecord("files\\area1.dir");
}

}  // namespace
