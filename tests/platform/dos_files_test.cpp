/*
 * Exercises the record-file and text-file services over an in-memory file system, wrappers that
 * record or fail its calls, and the host's real files. The file system installed by SetFileSystem
 * and the open mode in FileMode are process-wide, so a test that changes them has to leave them
 * restored for the next. Record tests open a file, read or seek by whole records, and check the
 * DOS error number beside the data. Text tests follow bytes from a buffer to a newly created file
 * and then, at the close or the end of the run, to the report's own name.
 */
#include "dos/dos_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/run_end.h"
#include "dos/file_system.h"
#include "tests/support/recording_file_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/process_runner.h"
#include "tests/support/test_console.h"
#include "tools/fixture_writer.h"

namespace {

// The byte counts in the size cases (146, 147, 294, 300) and the 70-byte split further down are
// worked out from this length, so they must change with it.
constexpr uint32_t kRecord = 147;

// Record n: 147 bytes of the letter 'A' + n.
std::string RecordBytes(int n) { return std::string(kRecord, static_cast<char>('A' + n)); }

// Record n starts at offset n * 147 and has its own letter, so a read from the wrong place shows
// in the comparison. Records(3) is 441 bytes of A, B and C.
std::string Records(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += RecordBytes(i);
  return bytes;
}

// ReadRecord is told no length, so the file must have been opened with kRecord for the record to
// fit this buffer. The returned bytes mean something when *err is 0; callers that expect a failure
// ignore them.
std::string ReadOne(RecordFile& file, int* err) {
  std::string record(kRecord, '\0');
  *err = ReadRecord(file, reinterpret_cast<uint8_t*>(record.data()));
  return record;
}

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Read access, as the open-mode cases below show for 0x40.
    FileMode = 0x40;
    SetFileSystem(&faults);
  }
  void TearDown() override {
    // The fixture's file systems are destroyed after this, so the global pointer must let go of
    // them first.
    SetFileSystem(nullptr);
    FileMode = 2;
  }
  MemoryFileSystem memory;
  // Wraps memory and so must be declared after it: members are built in the order of declaration.
  FaultFileSystem faults{memory};
};

TEST_F(RecordFileTest, ShortLastRecordIsAReadError) {
  // 2 * 147 + 6 = 300 bytes, so two reads succeed and the third finds six bytes of the 147 it
  // needs.
  memory.AddFile("A.DIR", Records(2) + "123456");
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "A.DIR", kRecord), 0);
  int err = -1;
  // Starts as the opposite of the expected answer, so a call that returns 0 without setting it is
  // caught.
  bool at_end = true;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
    EXPECT_FALSE(at_end);
    EXPECT_EQ(ReadOne(file, &err), RecordBytes(i));
    EXPECT_EQ(err, 0);
  }
  ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
  EXPECT_FALSE(at_end) << "six bytes are left";
  ReadOne(file, &err);
  EXPECT_NE(err, 0);
  EXPECT_EQ(CloseRecordFile(file), 0);
}

TEST_F(RecordFileTest, EmptyFileIsAtItsEndAndItsReadFails) {
  memory.AddFile("A.DIR", "");
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "A.DIR", kRecord), 0);
  bool at_end = false;
  ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
  EXPECT_TRUE(at_end);
  int err = 0;
  ReadOne(file, &err);
  EXPECT_NE(err, 0);
}

TEST_F(RecordFileTest, SizeCountsWholeRecordsOnly) {
  // The count is the size divided by 147, rounded down: 300 bytes give 2 and the six left over are
  // dropped. The end-of-file test differs, since it still says false while those six bytes remain.
  const std::pair<size_t, int64_t> cases[] = {{0, 0}, {146, 0}, {147, 1}, {294, 2}, {300, 2}};
  for (const auto& [bytes, records] : cases) {
    memory.AddFile("A.DIR", std::string(bytes, 'x'));
    RecordFile file;
    ASSERT_EQ(OpenRecordFile(file, "A.DIR", kRecord), 0);
    int64_t size = -1;
    ASSERT_EQ(FileSizeInRecords(file, &size), 0);
    EXPECT_EQ(size, records) << bytes << " bytes";
    CloseRecordFile(file);
  }
}

TEST_F(RecordFileTest, SeekMovesToARecord) {
  memory.AddFile("A.DIR", Records(3));
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "A.DIR", kRecord), 0);
  int err = -1;
  ASSERT_EQ(SeekRecord(file, 2), 0);
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(2));
  EXPECT_EQ(err, 0);
  ASSERT_EQ(SeekRecord(file, 0), 0) << "back, after the buffer was filled";
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(0));
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(1));
  EXPECT_EQ(SeekRecord(file, -1), kDosSeekError);
  // Record 5 would start at byte 735 of a 441-byte file. The seek itself succeeds, and the missing
  // record shows in the end-of-file test and the read.
  ASSERT_EQ(SeekRecord(file, 5), 0);
  bool at_end = false;
  ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
  EXPECT_TRUE(at_end);
  ReadOne(file, &err);
  EXPECT_NE(err, 0);
}

TEST_F(RecordFileTest, OpenAsksForTheAccessOfTheOpenModeByte) {
  memory.AddFile("A.DIR", Records(1));
  RecordingFileSystem recorder(memory);
  // Replaces the fixture's faults for this test, so each open goes straight from the recorder to
  // memory.
  SetFileSystem(&recorder);
  // The low bits choose the access and the higher ones leave it alone: 0x41 is 0x40 plus 1 and
  // asks for Write, while 0x40 and 0x20 ask for Read.
  const std::pair<uint8_t, FileAccess> cases[] = {
      {0x00, FileAccess::Read},  {0x20, FileAccess::Read},      {0x40, FileAccess::Read},
      {0x01, FileAccess::Write}, {0x11, FileAccess::Write},     {0x41, FileAccess::Write},
      {0x02, FileAccess::ReadWrite},
  };
  for (const auto& [mode, access] : cases) {
    FileMode = mode;
    RecordFile file;
    ASSERT_EQ(OpenRecordFile(file, "A.DIR", kRecord), 0) << int(mode);
    EXPECT_EQ(recorder.Opens().back().access, access) << int(mode);
    CloseRecordFile(file);
  }
  FileMode = 0x03;  // no such access code
  RecordFile file;
  size_t opens = recorder.Opens().size();
  EXPECT_NE(OpenRecordFile(file, "A.DIR", kRecord), 0);
  EXPECT_EQ(recorder.Opens().size(), opens) << "refused before reaching the file system";

  // This mode would give ReadWrite through OpenRecordFile; the reading variant must ask for Read
  // whatever the byte holds.
  FileMode = 0x02;
  ASSERT_EQ(OpenRecordFileForReading(file, "A.DIR", 128), 0);
  EXPECT_EQ(recorder.Opens().back().access, FileAccess::Read);
  CloseRecordFile(file);
}

TEST_F(RecordFileTest, NameIsCutTo79BeforeTheOpen) {
  RecordingFileSystem recorder(memory);
  SetFileSystem(&recorder);
  // 3 + 100 = 103 characters, so the cut leaves the drive prefix and 76 of the N's.
  const std::string name = "C:\\" + std::string(100, 'N');
  RecordFile file;
  EXPECT_EQ(OpenRecordFile(file, name, kRecord), kDosFileNotFound);
  ASSERT_EQ(recorder.Opens().size(), 1u);
  EXPECT_EQ(recorder.Opens()[0].name, name.substr(0, 79));
  // The cut name stays in the file even though the open failed.
  EXPECT_EQ(file.name, name.substr(0, 79));
}

TEST_F(RecordFileTest, FailuresGiveDosErrorNumbers) {
  memory.AddFile("A.DIR", Records(2));
  // Each of these rules fails one call and is then used up, which is why the second read below
  // succeeds.
  faults.AddRule({FileOp::Size, "A.DIR", 0, 1, ESPIPE});
  faults.AddRule({FileOp::Seek, "A.DIR", 0, 1, EINVAL});
  faults.AddRule({FileOp::Read, "A.DIR", 0, 1, EIO});
  faults.AddRule({FileOp::Close, "A.DIR", 0, 1, EBADF});
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "A.DIR", kRecord), 0);
  int64_t size = 0;
  EXPECT_EQ(FileSizeInRecords(file, &size), kDosSeekError);
  // ESPIPE here and EINVAL below give the same DOS number; last_errno keeps the system's own
  // reason.
  EXPECT_EQ(file.last_errno, ESPIPE);
  EXPECT_EQ(SeekRecord(file, 1), kDosSeekError);
  int err = 0;
  ReadOne(file, &err);
  EXPECT_EQ(err, kDosReadFault);
  EXPECT_EQ(file.last_errno, EIO);
  // Getting record 0 also shows that the failed seek to record 1 left the position where it was.
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(0)) << "the failed read took nothing";
  EXPECT_EQ(err, 0);
  EXPECT_EQ(CloseRecordFile(file), kDosInvalidHandle);
}

TEST_F(RecordFileTest, EndOfFileTestFailsWhenTheSizeCannotBeHad) {
  memory.AddFile("A.DIR", Records(1));
  faults.AddRule({FileOp::Size, "A.DIR", 0, -1, EIO});
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "A.DIR", kRecord), 0);
  bool at_end = false;
  // The error comes back as the return value, so a reading loop must check that before it believes
  // at_end.
  EXPECT_EQ(AtEndOfFile(file, &at_end), kDosReadFault);
}

// Real files, so the buffer and the host's reads are what is tested.
class RealRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFileSystem(nullptr);
    FileMode = 0x40;
    dir = MakeTempDir();
    // A fatal failure here skips the test body, but TearDown still runs, with an empty dir.
    ASSERT_FALSE(dir.empty());
    ::setenv("XFERBY_DRIVE_C", dir.c_str(), 1);
    // Lower case on the host while the tests open C:\AREA.DIR, so each open also depends on names
    // matching without regard to case.
    path = dir + "/area.dir";
  }
  void TearDown() override {
    ::unsetenv("XFERBY_DRIVE_C");
    FileMode = 2;
    std::string command = "rm -rf '" + dir + "'";
    [[maybe_unused]] int ignored = std::system(command.c_str());
  }
  // Writes through a stream of its own, as another program would while the RecordFile is open. The
  // stream closes on return, so the bytes are in the file before the next read.
  void Append(const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
  }
  std::string dir, path;
};

TEST_F(RealRecordFileTest, RecordAppendedAfterTheBufferWasFilledIsRead) {
  ASSERT_TRUE(WriteHostFile(path, Records(2)));
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "C:\\AREA.DIR", kRecord), 0);
  int err = -1;
  bool at_end = true;
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(0));  // fills the buffer with both records
  Append(RecordBytes(2));
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(1));
  // Both records of the first fill are used up here, at byte 294. The answer must come from the
  // file's present size, 441, and not from the size at the fill.
  ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
  EXPECT_FALSE(at_end) << "the appended record is seen";
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(2));
  EXPECT_EQ(err, 0);
  ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
  EXPECT_TRUE(at_end);

  Append(RecordBytes(3));  // after the end was reached
  // Having once reported the end must not stick: the size is now 588 bytes, four records.
  ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
  EXPECT_FALSE(at_end);
  int64_t size = 0;
  ASSERT_EQ(FileSizeInRecords(file, &size), 0);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(3));
  EXPECT_EQ(err, 0);
  EXPECT_EQ(CloseRecordFile(file), 0);
}

TEST_F(RealRecordFileTest, HalfWrittenRecordIsReadOnceItsRestArrives) {
  const std::string second = RecordBytes(1);
  // 147 + 70 = 217 bytes: one whole record and the start of the next.
  ASSERT_TRUE(WriteHostFile(path, RecordBytes(0) + second.substr(0, 70)));
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "C:\\AREA.DIR", kRecord), 0);
  int err = -1;
  EXPECT_EQ(ReadOne(file, &err), RecordBytes(0));
  bool at_end = true;
  ASSERT_EQ(AtEndOfFile(file, &at_end), 0);
  EXPECT_FALSE(at_end);
  Append(second.substr(70));
  // The read has to join the 70 bytes that were there at the first read with the 77 that came
  // later.
  EXPECT_EQ(ReadOne(file, &err), second);
  EXPECT_EQ(err, 0);
  CloseRecordFile(file);
}

TEST_F(RealRecordFileTest, LongFileIsReadRecordByRecordAcrossBufferRefills) {
  std::string bytes;
  // 147,000 bytes in all. Neighbouring records differ, and a value returns only after 251 records,
  // so a record skipped or repeated at a refill changes the result.
  for (int i = 0; i < 1000; ++i) bytes += std::string(kRecord, static_cast<char>(i % 251));
  ASSERT_TRUE(WriteHostFile(path, bytes));
  RecordFile file;
  ASSERT_EQ(OpenRecordFile(file, "C:\\AREA.DIR", kRecord), 0);
  std::string read_back;
  bool at_end = false;
  // A failing end-of-file test also stops the loop; the comparison below then fails on the missing
  // bytes.
  while (AtEndOfFile(file, &at_end) == 0 && !at_end) {
    int err = 0;
    read_back += ReadOne(file, &err);
    ASSERT_EQ(err, 0);
  }
  EXPECT_EQ(read_back, bytes);
  CloseRecordFile(file);
}

// In these tests CreatedBytes shows what has left the buffer for the new file, and FileBytes what
// stands under the report's name. The two differ until the new file is renamed into place.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFileSystem(&faults); }
  void TearDown() override { SetFileSystem(nullptr); }
  MemoryFileSystem memory;
  FaultFileSystem faults{memory};
  TestConsole console;
};

TEST_F(TextFileTest, EveryEndOfTheRunFlushesTheBufferedBytesAndPutsTheFileInPlace) {
  std::string earlier;  // what XFERBY.TXT held before each run
  for (int code : {0, 255}) {
    TextFile report;
    ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
    const std::string line = "banner " + std::to_string(code) + "\r\n";
    ASSERT_EQ(WriteTextFile(report, line), 0);
    EXPECT_EQ(memory.CreatedBytes("XFERBY.TXT"), "") << "still buffered";
    EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), earlier) << "the earlier report is whole until the end";
    // EndRun is not handed the report, so it must find the open text files by itself. The macro
    // lets the test go on after the run has ended.
    EXPECT_RUN_ENDS(code, EndRun(code));
    EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), line) << "exit " << code;
    CloseTextFile(report);
    earlier = line;
  }
  TextFile report;
  ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
  ASSERT_EQ(WriteTextFile(report, "partial"), 0);
  // An end caused by a file error publishes the report too, even one that stops in the middle of a
  // line.
  EXPECT_RUN_ENDS(29, EndRunOnFileError(29, "C:\\AREA.DIR", EIO));
  EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), "partial");
  CloseTextFile(report);
}

// A failed write still leaves what was written before it under the name,
// and a failed rename is the write failure the end reports.
TEST_F(TextFileTest, FailedWriteOrRenameAtTheEnd) {
  {
    TextFile report;
    ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
    ASSERT_EQ(WriteTextFile(report, std::string(70000, 'a')), 0);  // handed on: a full buffer
    ASSERT_EQ(WriteTextFile(report, "lost"), 0);
    // Added after the 70,000 bytes have gone out, so the rule meets the flush of the four bytes
    // still buffered.
    faults.AddRule({FileOp::Write, "XFERBY.TXT", 0, 1, ENOSPC});
    // The run was asked to end with 0; the write failure takes the place of that code.
    EXPECT_RUN_ENDS(kDosDiskFull, EndRun(0));
    EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), std::string(70000, 'a'));
    CloseTextFile(report);
  }
  TextFile report;
  ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
  ASSERT_EQ(WriteTextFile(report, "new"), 0);
  faults.AddRule({FileOp::Publish, "XFERBY.TXT", 0, 1, EACCES});
  EXPECT_RUN_ENDS(kDosAccessDenied, EndRun(0));
  EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), std::string(70000, 'a')) << "the earlier report stays";
  EXPECT_EQ(memory.CreatedBytes("XFERBY.TXT"), "new") << "and the new one is kept under its own name";
  // The end of the run used up the first rule. The close tries the rename again, so it needs a
  // rule of its own to fail.
  faults.AddRule({FileOp::Publish, "XFERBY.TXT", 0, 1, EACCES});
  EXPECT_EQ(CloseTextFile(report), kDosAccessDenied) << "a failed rename fails the close";
}

TEST_F(TextFileTest, FailedFlushAtANormalEndGivesTheWriteError) {
  TextFile report;
  ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
  ASSERT_EQ(WriteTextFile(report, "banner\r\n"), 0);
  // Unlike the test above, nothing was handed on earlier, so the flush at the end is the first
  // write and the one that fails.
  faults.AddRule({FileOp::Write, "XFERBY.TXT", 0, 1, ENOSPC});
  EXPECT_RUN_ENDS(kDosDiskFull, EndRun(0));
  CloseTextFile(report);
}

TEST_F(TextFileTest, ClosedOrDestroyedFilesAreNotFlushedAgain) {
  {
    TextFile report;
    ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
    ASSERT_EQ(WriteTextFile(report, "one"), 0);
    // The flush makes the single write counted below; the close and the end of the run must find
    // nothing left to write.
    ASSERT_EQ(FlushTextFile(report), 0);
    ASSERT_EQ(CloseTextFile(report), 0);
  }
  {
    TextFile left_open;  // a run ended in a test leaves it open
    ASSERT_EQ(CreateTextFile(left_open, "OTHER.TXT"), 0);
    // These bytes are still buffered when the object goes out of scope, and destruction drops
    // them: the write count for OTHER.TXT stays 0.
    ASSERT_EQ(WriteTextFile(left_open, "two"), 0);
  }
  // Both objects are gone by now, so the end of the run must no longer hold on to either of them.
  EXPECT_RUN_ENDS(0, EndRun(0));
  EXPECT_EQ(faults.Calls(FileOp::Write, "XFERBY.TXT"), 1);
  EXPECT_EQ(faults.Calls(FileOp::Write, "OTHER.TXT"), 0);
  EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), "one");
}

TEST_F(TextFileTest, LargeOutputIsHandedOnBeforeTheClose) {
  TextFile report;
  ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
  const std::string line(100, 'r');
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(WriteTextFile(report, line), 0);
  // 100,000 bytes were written, so at most 34,464 may still be waiting in the buffer at this
  // point.
  EXPECT_GE(memory.CreatedBytes("XFERBY.TXT").size(), 64u * 1024);
  ASSERT_EQ(FlushTextFile(report), 0);
  ASSERT_EQ(CloseTextFile(report), 0);
  EXPECT_EQ(memory.FileBytes("XFERBY.TXT").size(), 100000u);
}

TEST(TextFile, CreateReplacesAnExistingFile) {
  SetFileSystem(nullptr);
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  ::setenv("XFERBY_DRIVE_C", dir.c_str(), 1);
  // 26 bytes against the 5 written below, so a create that overwrote without replacing would leave
  // a tail of the old text.
  ASSERT_TRUE(WriteHostFile(dir + "/XFERBY.TXT", "an old and longer report\r\n"));
  TextFile report;
  ASSERT_EQ(CreateTextFile(report, "C:\\XFERBY.TXT"), 0);
  ASSERT_EQ(WriteTextFile(report, "new\r\n"), 0);
  ASSERT_EQ(FlushTextFile(report), 0);
  ASSERT_EQ(CloseTextFile(report), 0);
  EXPECT_EQ(ReadHostFile(dir + "/XFERBY.TXT"), "new\r\n");
  ::unsetenv("XFERBY_DRIVE_C");
  std::string command = "rm -rf '" + dir + "'";
  [[maybe_unused]] int ignored = std::system(command.c_str());
}

// A name left by an earlier run that had the same process id (here a link
// planted there) is passed over, not reused or followed, and stays as it
// was; a directory at the name fails the create and is left alone.
TEST(TextFile, CreateNeverReusesALeftNameAndRefusesADirectory) {
  SetFileSystem(nullptr);
  std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  ::setenv("XFERBY_DRIVE_C", dir.c_str(), 1);
  // Must match the temporary name the create tries first. If that scheme changes and this line
  // does not, the test still passes but no longer meets a name in use.
  const std::string left = dir + "/XFERBY.TXT." + std::to_string(::getpid()) + ".tmp";
  ASSERT_TRUE(WriteHostFile(dir + "/victim", "victim"));
  // Writing through this link would change victim, which is how a followed link would show.
  ASSERT_EQ(::symlink((dir + "/victim").c_str(), left.c_str()), 0);
  TextFile report;
  ASSERT_EQ(CreateTextFile(report, "C:\\XFERBY.TXT"), 0);
  ASSERT_EQ(WriteTextFile(report, "new\r\n"), 0);
  ASSERT_EQ(FlushTextFile(report), 0);
  ASSERT_EQ(CloseTextFile(report), 0);
  EXPECT_EQ(ReadHostFile(dir + "/XFERBY.TXT"), "new\r\n");
  EXPECT_EQ(ReadHostFile(dir + "/victim"), "victim");
  // symlink_status looks at the link itself; a plain status would report on victim instead.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(left)));

  ASSERT_TRUE(std::filesystem::create_directory(dir + "/sub"));
  ASSERT_TRUE(std::filesystem::create_directory(dir + "/sub/XFERBY.TXT"));
  TextFile refused;
  EXPECT_EQ(CreateTextFile(refused, "C:\\SUB\\XFERBY.TXT"), kDosGeneralFailure);
  EXPECT_EQ(refused.last_errno, EISDIR);
  // The one entry is the XFERBY.TXT directory, so the refused create left no temporary file beside
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir + "/sub"), {}), 1);
  ::unsetenv("XFERBY_DRIVE_C");
}

// EIO is the one case where the direction matters: 30 on a read, 29 on a write. EEXIST, EFBIG and
// ENXIO show the general number 1, and 0 stays 0.
TEST(DosErrorFromErrno, MapsTheSystemsReasonsToDosNumbers) {
  struct Case {
    int err;
    int on_read;
    int on_write;
  };
  const Case cases[] = {
      {0, 0, 0},        {ENOENT, 2, 2},   {ENOTDIR, 3, 3}, {EMFILE, 4, 4},   {ENFILE, 4, 4},
      {EACCES, 5, 5},   {EPERM, 5, 5},    {EROFS, 5, 5},   {EBADF, 6, 6},    {ENOMEM, 8, 8},
      {ESPIPE, 25, 25}, {EINVAL, 25, 25}, {EIO, 30, 29},   {ENOSPC, 101, 101},
      {EEXIST, 1, 1},   {EFBIG, 1, 1},    {ENXIO, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosErrorFromErrno(c.err, false), c.on_read) << "errno " << c.err;
    EXPECT_EQ(DosErrorFromErrno(c.err, true), c.on_write) << "errno " << c.err;
  }
}

}  // namespace
