#include "dos/dos_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dos/directory_index.h"
#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

bool OnlyDriveC(char letter, std::string* dir) {
  if (letter != 'C') return false;
  *dir = "/srv/c";
  return true;
}

struct SplitCase {
  std::string dos_name;
  bool ok;
  std::string root;
  std::vector<std::string> components;
};

// Drive C: is /srv/c; the current directory is /srv/c/bbs/work; the
// command line named /SRV/HOST.
DriveMap TestDrives(bool current_known = true) {
  DriveMap drives;
  drives.drive_dir = OnlyDriveC;
  drives.current.known = current_known;
  drives.current.dir = "/srv/c";
  drives.current.below = {"bbs", "work"};
  drives.command_line_dir = "/SRV/HOST";
  return drives;
}

TEST(SplitDosName, BothSeparatorsAndEmptyComponentsSkipped) {
  const SplitCase cases[] = {
      {"C:\\BBS\\STATUS.DAT", true, "/srv/c", {"BBS", "STATUS.DAT"}},
      {"c:/bbs/status.dat", true, "/srv/c", {"bbs", "status.dat"}},
      {"C:\\\\BBS//\\STATUS.DAT\\", true, "/srv/c", {"BBS", "STATUS.DAT"}},
      {"C:", true, "/srv/c", {}},
      {"C:FILE", true, "/srv/c", {"FILE"}},
      {"D:\\X", false, "", {}},
      {"d:\\X", false, "", {}},
      {"1:\\X", true, "/srv/c", {"bbs", "work", "1:", "X"}},  // not a drive letter
  };
  for (const SplitCase& c : cases) {
    DosPathParts parts = SplitDosName(c.dos_name, TestDrives());
    EXPECT_EQ(parts.ok, c.ok) << c.dos_name;
    if (!c.ok) continue;
    EXPECT_EQ(parts.root, c.root) << c.dos_name;
    EXPECT_EQ(parts.components, c.components) << c.dos_name;
  }
}

// No name leaves its drive: `..` at a drive's root stays there, and a name
// without a drive letter is on the current drive, from its root or from
// the current directory. Names built on the command-line directory stay
// below it; the directory itself is taken as typed.
TEST(SplitDosName, NamesThatClimbStayInsideTheirDrive) {
  std::string dots = "\\";
  for (int i = 0; i < 34; ++i) dots += ".\\";
  const SplitCase cases[] = {
      {"C:\\..\\..\\ETC\\PASSWD", true, "/srv/c", {"ETC", "PASSWD"}},
      {"C:\\BBS\\..\\..\\..\\ETC", true, "/srv/c", {"ETC"}},
      {"C:\\.\\BBS\\.\\X\\..\\Y", true, "/srv/c", {"BBS", "Y"}},
      {"c:..\\..", true, "/srv/c", {}},
      {dots + "etc\\passwd", true, "/srv/c", {"etc", "passwd"}},
      {"\\ETC\\SHADOW", true, "/srv/c", {"ETC", "SHADOW"}},
      {"/srv/bbs", true, "/srv/c", {"srv", "bbs"}},
      {"STATUS.DAT", true, "/srv/c", {"bbs", "work", "STATUS.DAT"}},
      {"..\\X", true, "/srv/c", {"bbs", "X"}},
      {"..\\..\\..\\..\\..\\ETC", true, "/srv/c", {"ETC"}},
      {"/SRV/HOST\\STATUS.DAT", true, "/", {"SRV", "HOST", "STATUS.DAT"}},
      {"/SRV/HOST\\..\\..\\ETC", true, "/", {"SRV", "HOST", "ETC"}},
      {"/SRV/HOSTILE\\X", true, "/srv/c", {"SRV", "HOSTILE", "X"}},  // not the directory, only its start
  };
  for (const SplitCase& c : cases) {
    DosPathParts parts = SplitDosName(c.dos_name, TestDrives());
    EXPECT_EQ(parts.ok, c.ok) << c.dos_name;
    EXPECT_EQ(parts.root, c.root) << c.dos_name;
    EXPECT_EQ(parts.components, c.components) << c.dos_name;
  }
  // Without a mapped drive that holds the current directory, a name
  // without a drive letter names nothing; the command line's still works.
  EXPECT_FALSE(SplitDosName("\\ETC\\PASSWD", TestDrives(false)).ok);
  EXPECT_FALSE(SplitDosName("STATUS.DAT", TestDrives(false)).ok);
  EXPECT_TRUE(SplitDosName("/SRV/HOST\\STATUS.DAT", TestDrives(false)).ok);
  DriveMap relative = TestDrives(false);
  relative.command_line_dir = "..\\BBS";
  DosPathParts typed = SplitDosName("..\\BBS\\..\\..\\STATUS.DAT", relative);
  EXPECT_EQ(typed.root, "");
  EXPECT_EQ(typed.components, (std::vector<std::string>{"..", "BBS", "STATUS.DAT"}));
}

// A temporary directory that drive C: names, removed afterwards.
class HostPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    ::setenv("XFERBY_DRIVE_C", dir.c_str(), 1);
    ::unsetenv("XFERBY_DRIVE_Q");
    SetFileSystem(nullptr);
    FileMode = 2;
  }
  void TearDown() override {
    ::unsetenv("XFERBY_DRIVE_C");
    ::unsetenv("XFERBY_DRIVE_Q");
    ::unsetenv("XFERBY_DRIVE_q");
    std::string command = "rm -rf '" + dir + "'";
    [[maybe_unused]] int ignored = std::system(command.c_str());
  }
  void Touch(const std::string& relative, const std::string& bytes = "x") {
    ASSERT_TRUE(WriteHostFile(dir + "/" + relative, bytes)) << relative;
  }
  std::string HostPath(const std::string& dos_name) {
    std::string path;
    EXPECT_TRUE(DosNameToHostPath(dos_name, &path)) << dos_name;
    return path;
  }
  // Opens through the DOS file services with the current mode.
  int Open(const std::string& dos_name) {
    RecordFile file;
    int err = OpenRecordFile(file, dos_name, 1);
    if (err == 0) CloseRecordFile(file);
    return err;
  }

  std::string dir;
};

TEST_F(HostPathTest, DriveLetterEitherCaseReadsTheUpperCaseVariable) {
  Touch("bbs/status.dat");
  EXPECT_EQ(HostPath("C:\\BBS\\STATUS.DAT"), dir + "/bbs/status.dat");
  EXPECT_EQ(HostPath("c:\\bbs\\status.dat"), dir + "/bbs/status.dat");
  EXPECT_EQ(HostPath("c:/BBS//Status.Dat"), dir + "/bbs/status.dat");
  EXPECT_EQ(Open("c:\\BBS\\STATUS.DAT"), 0);
}

TEST_F(HostPathTest, UnknownDriveFailsTheOpen) {
  Touch("bbs/status.dat");
  ::setenv("XFERBY_DRIVE_q", dir.c_str(), 1);  // only the upper-case name counts
  std::string path;
  EXPECT_FALSE(DosNameToHostPath("Q:\\BBS\\STATUS.DAT", &path));
  EXPECT_FALSE(DosNameToHostPath("q:\\BBS\\STATUS.DAT", &path));
  EXPECT_NE(Open("Q:\\BBS\\STATUS.DAT"), 0);
}

// A host path typed on the command line is the sysop's: taken as typed,
// with either separator, upper-cased as the program does.
TEST_F(HostPathTest, TheCommandLineDirectoryIsAHostPath) {
  Touch("bbs/status.dat");
  std::string upper = dir + "/BBS";
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  std::string backslashed = upper;
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  for (const std::string& typed : {upper, backslashed}) {
    SetCommandLineDirectory(typed);
    EXPECT_EQ(HostPath(typed + "\\STATUS.DAT"), dir + "/bbs/status.dat") << typed;
    EXPECT_EQ(Open(typed + "\\STATUS.DAT"), 0) << typed;
  }
  SetCommandLineDirectory("");
}

// Drive C: is the directory `dir/c`; beside it, outside every drive, lies
// `dir/etc/passwd`. No name reaches it, whatever it climbs.
TEST_F(HostPathTest, NoNameReachesAFileOutsideTheDrives) {
  ::setenv("XFERBY_DRIVE_C", (dir + "/c").c_str(), 1);
  Touch("etc/passwd", "outside");
  Touch("c/bbs/work/x");
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir((dir + "/c/bbs/work").c_str()), 0);
  std::string dots = "\\";
  for (int i = 0; i < 34; ++i) dots += ".\\";
  const std::vector<std::string> climbing = {"C:\\..\\ETC\\PASSWD", "C:\\BBS\\..\\..\\..\\..\\ETC\\PASSWD",
                                             "..\\..\\..\\..\\ETC\\PASSWD", "\\..\\..\\ETC\\PASSWD",
                                             dots + "etc\\passwd", dir + "/etc/passwd", "C:" + dir + "/etc/passwd"};
  for (const std::string& name : climbing) {
    EXPECT_EQ(Open(name), kDosFileNotFound) << name;
  }
  // Inside the drive the same names find what is there.
  Touch("c/etc/passwd", "inside");
  EXPECT_EQ(HostPath("..\\..\\..\\ETC\\PASSWD"), dir + "/c/etc/passwd");
  EXPECT_EQ(HostPath("X"), dir + "/c/bbs/work/x");
  EXPECT_EQ(Open(dots + "etc\\passwd"), 0);
  ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(HostPathTest, ExactMatchFirstThenFirstInByteOrder) {
  Touch("m/status.dat");
  Touch("m/Status.dat");
  Touch("m/STATUS.DAT");
  Touch("n/status.dat");
  Touch("n/Status.dat");
  EXPECT_EQ(HostPath("C:\\m\\Status.dat"), dir + "/m/Status.dat");
  EXPECT_EQ(HostPath("C:\\m\\status.dat"), dir + "/m/status.dat");
  EXPECT_EQ(HostPath("C:\\m\\sTaTuS.DaT"), dir + "/m/STATUS.DAT");
  EXPECT_EQ(HostPath("C:\\N\\STATUS.DAT"), dir + "/n/Status.dat");
}

// Sets a directory's times an hour back, as a host's directory that
// nothing has changed for a while: its index is then trusted until it changes.
void AgeDirectory(const std::string& path) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_F(HostPathTest, EachDirectoryIsReadOnceForAllItsNames) {
  for (int i = 0; i < 50; ++i) Touch("files/area" + std::to_string(100 + i) + ".dir");
  AgeDirectory(dir + "/files");
  AgeDirectory(dir);
  const long before = DirectoryReadsForTest();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 50; ++i) {
      const std::string n = std::to_string(100 + i);
      EXPECT_EQ(HostPath("C:\\FILES\\AREA" + n + ".DIR"), dir + "/files/area" + n + ".dir");
    }
    EXPECT_EQ(HostPath("C:\\FILES\\NOPE.DIR"), dir + "/files/NOPE.DIR") << "a name no entry matches";
  }
  EXPECT_EQ(DirectoryReadsForTest() - before, 2) << "the drive's directory and FILES, once each";
}

// Enough names that many share their places in the index: each is still
// told apart, in either case, and one that is not there is not found.
TEST_F(HostPathTest, LargeDirectoryMatchesEveryNameAndOnlyThose) {
  constexpr int kNames = 3000;
  for (int i = 0; i < kNames; ++i) {
    Touch("big/n" + std::to_string(i) + ".lst");
    if (i % 7 == 0) Touch("big/N" + std::to_string(i) + ".LST");
  }
  AgeDirectory(dir + "/big");
  for (int i = 0; i < kNames; ++i) {
    const std::string n = std::to_string(i);
    const bool twin = i % 7 == 0;
    EXPECT_EQ(HostPath("C:\\BIG\\N" + n + ".LST"), dir + "/big/" + (twin ? "N" + n + ".LST" : "n" + n + ".lst"));
    EXPECT_EQ(HostPath("C:\\BIG\\n" + n + ".lst"), dir + "/big/n" + n + ".lst");
    EXPECT_EQ(HostPath("C:\\BIG\\n" + n + ".LsT"), dir + "/big/" + (twin ? "N" + n + ".LST" : "n" + n + ".lst"));
    EXPECT_EQ(HostPath("C:\\BIG\\N" + n + ".LSX"), dir + "/big/N" + n + ".LSX");
  }
}

TEST_F(HostPathTest, NamesCreatedAfterTheirDirectoryWasIndexedAreFound) {
  Touch("files/area1.dir");
  AgeDirectory(dir + "/files");
  EXPECT_EQ(HostPath("C:\\FILES\\AREA1.DIR"), dir + "/files/area1.dir");  // indexed now
  EXPECT_EQ(HostPath("C:\\FILES\\LATE.DIR"), dir + "/files/LATE.DIR");
  Touch("files/late.dir");
  EXPECT_EQ(HostPath("C:\\FILES\\LATE.DIR"), dir + "/files/late.dir");
  EXPECT_EQ(Open("C:\\FILES\\LATE.DIR"), 0);
  // Created again at once, within the same tick of the file timestamps.
  Touch("files/later.dir");
  EXPECT_EQ(HostPath("C:\\FILES\\LATER.DIR"), dir + "/files/later.dir");
  Touch("files/latest.dir");
  EXPECT_EQ(HostPath("C:\\FILES\\LATEST.DIR"), dir + "/files/latest.dir");
}

TEST_F(HostPathTest, DirectoryRenamedAfterItWasMatchedIsMatchedAgainAtTheOpen) {
  Touch("files/area1.dir");
  AgeDirectory(dir + "/files");
  AgeDirectory(dir);
  EXPECT_EQ(Open("C:\\FILES\\AREA1.DIR"), 0);  // FILES matched to files, from now on from the index
  ASSERT_EQ(::rename((dir + "/files").c_str(), (dir + "/Files").c_str()), 0);
  EXPECT_EQ(Open("C:\\FILES\\AREA1.DIR"), 0);
  EXPECT_EQ(HostPath("C:\\FILES\\AREA1.DIR"), dir + "/Files/area1.dir");
  ASSERT_EQ(::rename((dir + "/Files").c_str(), (dir + "/gone").c_str()), 0);
  EXPECT_EQ(Open("C:\\FILES\\AREA1.DIR"), kDosFileNotFound) << "missing, as it was before";
}

TEST_F(HostPathTest, IndexedDirectoryStillTakesExactCaseFirstThenTheFirstInByteOrder) {
  Touch("m/status.dat");
  Touch("m/Status.dat");
  AgeDirectory(dir + "/m");
  EXPECT_EQ(HostPath("C:\\M\\STATUS.DAT"), dir + "/m/Status.dat");  // indexed now
  EXPECT_EQ(HostPath("C:\\M\\status.dat"), dir + "/m/status.dat");
  EXPECT_EQ(HostPath("C:\\M\\Status.dat"), dir + "/m/Status.dat");
  // New entries of the same name: exact case first, then the new first in
  // byte order, as a fresh read of the directory gives.
  Touch("m/STATUS.DAT");
  EXPECT_EQ(HostPath("C:\\M\\STATUS.DAT"), dir + "/m/STATUS.DAT");
  EXPECT_EQ(HostPath("C:\\M\\sTaTuS.dAt"), dir + "/m/STATUS.DAT");
  AgeDirectory(dir + "/m");
  ASSERT_EQ(::unlink((dir + "/m/STATUS.DAT").c_str()), 0);
  EXPECT_EQ(HostPath("C:\\M\\sTaTuS.dAt"), dir + "/m/Status.dat") << "a removed entry is not taken";
}

// An open takes the file's own name from a settled index without asking
// its directory; a listing renamed, removed or created since the index was
// read is still opened (or missed) as a fresh read of the directory gives.
TEST_F(HostPathTest, OpenFollowsListingsChangedSinceTheirDirectoryWasIndexed) {
  // The bytes of the file an open of `dos_name` reaches, "" when none opens.
  auto opened_bytes = [](const std::string& dos_name) {
    RecordFile file;
    if (OpenRecordFileForReading(file, dos_name, 1) != 0) return std::string();
    std::string bytes;
    const uint8_t* record = nullptr;
    for (bool end = false; AtEndOfFile(file, &end) == 0 && !end && ReadRecordInPlace(file, &record) == 0;)
      bytes += static_cast<char>(*record);
    CloseRecordFile(file);
    return bytes;
  };
  Touch("files/area1.dir", "first");
  Touch("files/area2.dir", "second");
  AgeDirectory(dir + "/files");
  AgeDirectory(dir);
  ASSERT_EQ(opened_bytes("C:\\FILES\\AREA1.DIR"), "first");  // indexed and settled from now on
  ASSERT_EQ(opened_bytes("C:\\FILES\\AREA2.DIR"), "second");

  // Renamed to another case: the indexed name no longer opens, the new one does.
  ASSERT_EQ(::rename((dir + "/files/area1.dir").c_str(), (dir + "/files/Area1.Dir").c_str()), 0);
  AgeDirectory(dir + "/files");
  EXPECT_EQ(opened_bytes("C:\\FILES\\AREA1.DIR"), "first");
  EXPECT_EQ(HostPath("C:\\FILES\\AREA1.DIR"), dir + "/files/Area1.Dir");

  // Removed: missing, as a name no entry matches is.
  ASSERT_EQ(::unlink((dir + "/files/area2.dir").c_str()), 0);
  AgeDirectory(dir + "/files");
  EXPECT_EQ(Open("C:\\FILES\\AREA2.DIR"), kDosFileNotFound);
  // Removed while another case of it is left: that one is opened.
  Touch("files/AREA2.dir", "upper");
  Touch("files/area2.dir", "lower");
  AgeDirectory(dir + "/files");
  ASSERT_EQ(opened_bytes("C:\\FILES\\AREA2.DIR"), "upper");  // the first in byte order, settled
  ASSERT_EQ(::unlink((dir + "/files/AREA2.dir").c_str()), 0);
  AgeDirectory(dir + "/files");
  EXPECT_EQ(opened_bytes("C:\\FILES\\AREA2.DIR"), "lower");

  // Created after the index was read: found at once.
  EXPECT_EQ(Open("C:\\FILES\\AREA3.DIR"), kDosFileNotFound);
  Touch("files/area3.dir", "third");
  AgeDirectory(dir + "/files");
  EXPECT_EQ(opened_bytes("C:\\FILES\\AREA3.DIR"), "third");
}

TEST_F(HostPathTest, UnmatchedComponentIsKeptAsWrittenAndTheOpenFails) {
  Touch("bbs/status.dat");
  EXPECT_EQ(HostPath("C:\\NOPE\\STATUS.DAT"), dir + "/NOPE/STATUS.DAT");
  EXPECT_EQ(Open("C:\\NOPE\\STATUS.DAT"), kDosFileNotFound);
  EXPECT_EQ(Open("C:\\BBS\\USER.LST"), kDosFileNotFound);
}

TEST_F(HostPathTest, DotComponentsAreResolvedByName) {
  Touch("bbs/status.dat");
  Touch("other/x");
  EXPECT_EQ(Open("C:\\OTHER\\..\\BBS\\.\\STATUS.DAT"), 0);
}

TEST_F(HostPathTest, OnlyTheFirst79CharactersOfTheNameAreUsed) {
  const std::string prefix = "C:\\";
  const std::string name79(79 - prefix.size(), 'N');  // the name fills the cut exactly
  Touch(name79);
  EXPECT_EQ(Open(prefix + name79), 0);
  EXPECT_EQ(Open(prefix + name79 + ".DAT"), 0) << "characters past 79 are not used";
  EXPECT_EQ(HostPath(prefix + name79 + "\\MORE"), dir + "/" + name79);

  const std::string name80 = name79 + "X";
  Touch(name80);
  ::unlink((dir + "/" + name79).c_str());
  EXPECT_NE(Open(prefix + name80), 0) << "the 80th character is cut, so the file is not found";
}

TEST_F(HostPathTest, NulByteIsRefused) {
  Touch("bbs/status.dat");
  std::string path;
  EXPECT_FALSE(DosNameToHostPath(std::string("C:\\BBS\\STATUS.DAT\0X", 19), &path));
  EXPECT_FALSE(DosNameToHostPath(std::string("C:\\BBS\0\\STATUS.DAT", 18), &path));
  EXPECT_NE(Open(std::string("C:\\BBS\\STATUS.DAT\0X", 19)), 0);
  // A NUL past the cut is not part of the name that is opened.
  std::string long_name = "C:\\BBS\\" + std::string(62, '\\') + "STATUS.DAT";
  ASSERT_EQ(long_name.size(), 79u);
  EXPECT_TRUE(DosNameToHostPath(long_name + std::string("\0", 1), &path));
  EXPECT_EQ(path, dir + "/bbs/status.dat");
}

// Runs `open` on another thread and reports whether it returned in time.
bool ReturnsWithin(std::chrono::seconds limit, std::function<int()> open, int* result) {
  auto done = std::make_shared<std::promise<int>>();
  std::future<int> future = done->get_future();
  std::thread([done, open] { done->set_value(open()); }).detach();
  if (future.wait_for(limit) != std::future_status::ready) return false;
  *result = future.get();
  return true;
}

TEST_F(HostPathTest, OnlyRegularFilesOpenAndNothingWaitsOnAFifo) {
  Touch("bbs/status.dat");
  ASSERT_EQ(::mkdir((dir + "/bbs/area.dir").c_str(), 0755), 0);
  ASSERT_EQ(::mkfifo((dir + "/bbs/fifo").c_str(), 0644), 0);
  struct Case {
    std::string name;
    uint8_t mode;
  };
  const Case cases[] = {
      {"C:\\BBS", 0x40},           {"C:\\BBS", 0x02},        {"C:\\BBS\\AREA.DIR", 0x40},
      {"C:\\BBS\\AREA.DIR", 0x02}, {"C:\\BBS\\FIFO", 0x40},  {"C:\\BBS\\FIFO", 0x02},
      {"C:\\BBS\\FIFO", 0x41},     {"/dev/null", 0x40},      {"/dev/null", 0x02},
  };
  for (const Case& c : cases) {
    int result = -1;
    ASSERT_TRUE(ReturnsWithin(std::chrono::seconds(5),
                              [c] {
                                FileMode = c.mode;
                                RecordFile file;
                                return OpenRecordFile(file, c.name, 1);
                              },
                              &result))
        << c.name << " held the open";
    EXPECT_EQ(result, kDosFileNotFound) << c.name << " with mode " << int(c.mode);
  }
  FileMode = 2;

  // The report created where a FIFO without a reader stands waits on
  // nothing and writes nothing into it: the FIFO is replaced.
  int created = -1;
  ASSERT_TRUE(ReturnsWithin(std::chrono::seconds(5),
                            [] {
                              TextFile report;
                              int err = CreateTextFile(report, "C:\\BBS\\FIFO");
                              if (err == 0) err = WriteTextFile(report, "report");
                              if (err == 0) err = FlushTextFile(report);
                              if (err == 0) err = CloseTextFile(report);
                              return err;
                            },
                            &created))
      << "the create waited on the FIFO";
  EXPECT_EQ(created, 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir + "/bbs/fifo")));
  EXPECT_EQ(ReadHostFile(dir + "/bbs/fifo"), "report");
}

}  // namespace
