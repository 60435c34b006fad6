/*
 * Checks how ResolveDataDir chooses between DataPath and FallbackPath, and how FileExists, which
 * answers for a single name, behaves beneath it. The first tests run in memory, where each open is
 * recorded and faults can be planted. The later ones use a real temporary directory standing for
 * drive D:, and a child process without root's rights where permission bits matter. FileMode and
 * the active file system are globals, so the fixtures set them before each test.
 */
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "host/status_file.h"
#include "tests/support/recording_file_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

// Builds the record from its encoded bytes. All of them are copied, so the encoding must not be
// longer than `status.bytes`.
StatusRecord MakeStatus(const StatusFixture& fixture) {
  std::string bytes = StatusRecordBytes(fixture);
  StatusRecord status;
  std::copy(bytes.begin(), bytes.end(), status.bytes);
  return status;
}

// Calls pass from the recorder through the fault layer to the files in memory, so an open is
// recorded even when a fault makes it fail.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileMode = 2;
    SetFileSystem(&recorder);
  }
  void TearDown() override {
    SetFileSystem(nullptr);
    FileMode = 2;
  }

  // The order of these three matters, as each later one is built over the one before it.
  MemoryFileSystem memory;
  FaultFileSystem faults{memory};
  RecordingFileSystem recorder{faults};
};

struct ResolveCase {
  const char* what;
  StatusFixture status;
  std::vector<std::string> files;  // present in the file system
  Text file_name;
  Text expected;
  // Names the resolver should try to open, in order, whether or not they exist. An empty list
  // means that the disk is not touched.
  std::vector<std::string> opened;
};

TEST_F(DataDirTest, ResolveDataDirTestsDataPathOnlyWhenAskedTo) {
  // The second, third and fourth status values are FallbackPath, DataPath and the byte that asks
  // for the test. Path and name are joined as they stand, so "D:\DATA" and "USER.LST" are looked
  // for as D:\DATAUSER.LST.
  const ResolveCase cases[] = {
      {"no test: DataPath without touching the disk",
       {"", "C:\\BBS\\", "D:\\DATA\\", 0}, {}, "USER.LST", "D:\\DATA\\", {}},
      {"test finds the file under DataPath",
       {"", "C:\\BBS\\", "D:\\DATA\\", 1}, {"D:\\DATA\\USER.LST"}, "USER.LST", "D:\\DATA\\",
       {"D:\\DATA\\USER.LST"}},
      {"any non-zero byte asks for the test",
       {"", "C:\\BBS\\", "D:\\DATA\\", 0xFF}, {"D:\\DATA\\FBOARDS.DAT"}, "FBOARDS.DAT",
       "D:\\DATA\\", {"D:\\DATA\\FBOARDS.DAT"}},
      {"file missing under DataPath: FallbackPath, itself untested",
       {"", "C:\\BBS\\", "D:\\DATA\\", 1}, {}, "USER.LST", "C:\\BBS\\", {"D:\\DATA\\USER.LST"}},
      {"file only under FallbackPath: FallbackPath",
       {"", "C:\\BBS\\", "D:\\DATA\\", 1}, {"C:\\BBS\\USER.LST"}, "USER.LST", "C:\\BBS\\",
       {"D:\\DATA\\USER.LST"}},
      {"DataPath without backslash: no separator inserted",
       {"", "C:\\BBS\\", "D:\\DATA", 1}, {"D:\\DATAUSER.LST"}, "USER.LST", "D:\\DATA",
       {"D:\\DATAUSER.LST"}},
      {"DataPath without backslash, FBOARDS.DAT",
       {"", "C:\\BBS\\", "D:\\DATA", 1}, {"D:\\DATA\\FBOARDS.DAT"}, "FBOARDS.DAT", "C:\\BBS\\",
       {"D:\\DATAFBOARDS.DAT"}},
      {"empty DataPath, no test: the current directory",
       {"", "C:\\BBS\\", "", 0}, {}, "USER.LST", "", {}},
      {"empty DataPath, tested: the bare name",
       {"", "C:\\BBS\\", "", 1}, {"USER.LST"}, "USER.LST", "", {"USER.LST"}},
  };
  for (const ResolveCase& c : cases) {
    MemoryFileSystem files;
    // A new recorder for each case, so that OpenedNames holds the opens of this case alone.
    RecordingFileSystem opens(files);
    SetFileSystem(&opens);
    for (const std::string& f : c.files) files.AddFile(f, "x");
    EXPECT_EQ(ResolveDataDir(MakeStatus(c.status), c.file_name), c.expected) << c.what;
    EXPECT_EQ(opens.OpenedNames(), c.opened) << c.what;
  }
}

TEST_F(DataDirTest, ResolveDataDirCutsItsResultTo79) {
  // Length bytes taken as stored run on past the fields' room.
  StatusRecord status = MakeStatus({"", "C:\\BBS\\", "D:\\DATA\\", 0, 'x'});
  // Byte 814 is the length of DataPath. At 100 it takes in the 8 stored characters and the 'x'
  // filler after them; the cut to 79 leaves 79 - 8 = 71 of the filler.
  status.bytes[814] = 100;
  Text data = ResolveDataDir(status, "USER.LST");
  EXPECT_EQ(data, ("D:\\DATA\\" + std::string(71, 'x')));
  ASSERT_EQ(data.size(), 79u);

  status.bytes[3636] = 1;  // tested, and missing
  // Byte 762 is the length of FallbackPath, here also longer than the result can be.
  status.bytes[762] = 90;
  Text fallback = ResolveDataDir(status, "USER.LST");
  ASSERT_EQ(fallback.size(), 79u);
  // Only the start is compared. The 79 characters come from bytes 763 to 841 and so run into
  // DataPath's field at 814, which means the rest is not plain filler.
  EXPECT_EQ(fallback.substr(0, 7), "C:\\BBS\\");
}

// With writing refused, the file is found only if the test opens it for reading. Otherwise the
// answer would wrongly be FallbackPath.
TEST_F(DataDirTest, ReadOnlyFileUnderDataPathIsFoundThere) {
  memory.AddFile("D:\\DATA\\USER.LST", "x");
  recorder.RefuseWriteAccess();
  EXPECT_EQ(ResolveDataDir(MakeStatus({"", "C:\\BBS\\", "D:\\DATA\\", 1}), "USER.LST"),
            "D:\\DATA\\");
}

TEST_F(DataDirTest, FileExistsOpensForReadingWhateverTheMode) {
  memory.AddFile("D:\\DATA\\USER.LST", "x");
  // 0x01 asks for write-only access in DOS terms, yet the open must still be a read.
  for (uint8_t mode : {uint8_t{0x02}, uint8_t{0x40}, uint8_t{0x01}}) {
    FileMode = mode;
    EXPECT_TRUE(FileExists("D:\\DATA\\USER.LST"));
    EXPECT_EQ(FileMode, mode) << "FileExists sets no mode of its own";
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(recorder.Opens().empty());
    EXPECT_EQ(recorder.Opens().back().access, FileAccess::Read);
  }
  EXPECT_EQ(faults.Calls(FileOp::Close, "USER.LST"), 3) << "every open is closed again";
}

TEST_F(DataDirTest, FileExistsIsFalseForEmptyMissingOrUnclosableNames) {
  memory.AddFile("D:\\DATA\\USER.LST", "x");
  // With a file stored under the empty name, a false answer must come from the name itself and not
  // from a failed open.
  memory.AddFile("", "a file whose name is empty");
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("D:\\DATA\\FBOARDS.DAT"));
  // The rule fires once, so the two calls below must stay in this order: the first meets the
  // failing close, the second a good one.
  faults.AddRule({FileOp::Close, "USER.LST"});
  EXPECT_FALSE(FileExists("D:\\DATA\\USER.LST"));
  EXPECT_TRUE(FileExists("D:\\DATA\\USER.LST")) << "only the first close was made to fail";
}

// The real file system from here on.

std::string MakeWorldReadableTempDir() {
  // Opened to all because the child that has become user 65534 must be able to pass through it.
  std::string dir = MakeTempDir();
  ::chmod(dir.c_str(), 0755);
  return dir;
}

// Runs `check` in a child process that permission bits bind: as root they do
// not, so the child first becomes the unprivileged user 65534. The child
// also confirms that it cannot open `read_only_path` for writing, so a pass
// shows a file that really refuses writes. Returns the child's exit code:
// 0 check true, 1 check false, 3 could not drop privileges, 4 the file
// could be opened for writing after all.
int RunUnprivileged(const std::string& read_only_path, const std::function<bool()>& check) {
  // The child leaves through _exit, so it neither runs the test program's exit handlers nor writes
  // out buffers copied from the parent.
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0) {
      // Groups go before the user id: once the process is no longer root it may not change them.
      if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
          ::setresuid(65534, 65534, 65534) != 0)
        ::_exit(3);
    }
    int fd = ::open(read_only_path.c_str(), O_RDWR);
    if (fd >= 0) ::_exit(4);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gives 128, which is none of the codes it can return itself.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Maps drive D: to a new host directory through the environment. The files are written in lower
// case and asked for in upper case, so these tests also depend on names matching whatever their
// case.
class RealFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Null selects the real file system.
    SetFileSystem(nullptr);
    FileMode = 2;
    dir = MakeWorldReadableTempDir();
    ASSERT_FALSE(dir.empty());
    ::setenv("XFERBY_DRIVE_D", dir.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XFERBY_DRIVE_D");
    std::string command = "rm -rf '" + dir + "'";
    [[maybe_unused]] int ignored = std::system(command.c_str());
  }

  std::string dir;
};

TEST_F(RealFilesTest, FileExistsSeesRegularFilesOnly) {
  ASSERT_TRUE(WriteHostFile(dir + "/data/user.lst", "x"));
  EXPECT_TRUE(FileExists("D:\\DATA\\USER.LST"));
  EXPECT_FALSE(FileExists("D:\\DATA\\FBOARDS.DAT"));
  EXPECT_FALSE(FileExists("D:\\DATA")) << "a directory is not a file";
  EXPECT_FALSE(FileExists("D:\\DATA\\")) << "nor is its name with a backslash";
}

TEST_F(RealFilesTest, ReadOnlyFileIsThereForAnUnprivilegedReader) {
  const std::string path = dir + "/data/user.lst";
  ASSERT_TRUE(WriteHostFile(path, "x"));
  ::chmod((dir + "/data").c_str(), 0755);
  // Readable by all, writable by none. The directory above it is opened to 0755 for the same
  // child.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const StatusRecord status = MakeStatus({"", "C:\\BBS\\", "D:\\DATA\\", 1});

  int result = RunUnprivileged(path, [&] {
    return FileExists("D:\\DATA\\USER.LST") && ResolveDataDir(status, "USER.LST") == "D:\\DATA\\";
  });
  // Being unable to drop root says nothing about the code, so it skips; a file that could be
  // written to fails the test, as its premise is gone.
  if (result == 3) GTEST_SKIP() << "cannot become an unprivileged user here";
  ASSERT_NE(result, 4) << "the file could be opened for writing, so this shows nothing";
  EXPECT_EQ(result, 0) << "a read-only file under DataPath was not found there";
}

}  // namespace
