/*
 * Checks how LoadStatusFile opens, reads and closes STATUS.DAT, and what it shows when a step
 * fails. A refused open is tried again up to ten times. A failure rings three bells, shows its
 * message and ends the run, while success returns with the record filled. Most cases run from a
 * table with files, faults and console of their own; the remaining tests look at the open mode,
 * the file name and the cursor.
 */
#include "app/load_status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "terminal/screen.h"
#include "tests/support/recording_file_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_console.h"
#include "tools/fixture_writer.h"

namespace {

const std::string kStatusName = "C:\\BBS\\STATUS.DAT";
const char* const kAccess = "Unable to access STATUS.DAT!";
const char* const kRead = "Unable to read STATUS.DAT!";
const char* const kClose = "Unable to close STATUS.DAT!";

// A whole record, with 0x5A as its filler so that unset bytes are not zero.
std::string GoodStatus() {
  return StatusRecordBytes(StatusFixture{"C:\\BBS\\", "C:\\BBS\\", "D:\\DATA\\", 1, 0x5A});
}

// The recorder is outermost, so it notes the name and mode of an open even when the file is
// missing.
class LoadStatusFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFileSystem(&recorder); }
  void TearDown() override {
    SetFileSystem(nullptr);
    SetDosMajorVersionForTest(0);
  }

  MemoryFileSystem memory;
  FaultFileSystem faults{memory};
  RecordingFileSystem recorder{faults};
  TestConsole console;
  StatusRecord status;
};

// An empty `messages` means that the load must succeed and return; otherwise it must end the run.
struct LoadCase {
  const char* what;
  std::optional<std::string> file;  // nullopt: no STATUS.DAT at all
  std::vector<FaultRule> faults;
  std::vector<const char*> messages;  // each shown after three bells
  int opens;
  int closes;
};

// The numbers in a rule are how many calls to let through and how many to fail, with -1 for no
// limit. Ten refusals still leave an eleventh try that succeeds; one more and the access message
// appears with nothing to close. A record is 6253 bytes, so 6252 is a read failure, while bytes
// past the record are ignored. After a failed read the file is still closed, and a failing close
// adds its own message.
std::vector<LoadCase> LoadCases() {
  const std::string good = GoodStatus();
  return {
      {"open refused ten times, then accepted", good,
       {{FileOp::Open, "STATUS.DAT", 0, 10, EACCES}}, {}, 11, 1},
      {"open refused eleven times", good,
       {{FileOp::Open, "STATUS.DAT", 0, -1, EACCES}}, {kAccess}, 11, 0},
      {"file missing", std::nullopt, {}, {kAccess}, 11, 0},
      {"read fails", good, {{FileOp::Read, "STATUS.DAT"}}, {kRead}, 1, 1},
      {"read fails, then close fails", good,
       {{FileOp::Read, "STATUS.DAT"}, {FileOp::Close, "STATUS.DAT"}}, {kRead, kClose}, 1, 1},
      {"close fails after a good read", good, {{FileOp::Close, "STATUS.DAT"}}, {kClose}, 1, 1},
      {"empty file", std::string(), {}, {kRead}, 1, 1},
      {"100-byte file", good.substr(0, 100), {}, {kRead}, 1, 1},
      {"one byte short", good.substr(0, 6252), {}, {kRead}, 1, 1},
      {"exactly one record", good, {}, {}, 1, 1},
      {"longer than one record", good + std::string(747, '\xEE'), {}, {}, 1, 1},
  };
}

TEST(LoadStatusFile, EachFailureShowsItsMessageAndEndsWithExitOne) {
  for (const LoadCase& c : LoadCases()) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fresh_memory;
    FaultFileSystem fresh_faults(fresh_memory);
    SetFileSystem(&fresh_faults);
    TestConsole fresh_console;
    if (c.file) fresh_memory.AddFile(kStatusName, *c.file);
    for (const FaultRule& rule : c.faults) fresh_faults.AddRule(rule);
    StatusRecord loaded;
    // Cleared first, so that the comparison below can only match bytes that were really loaded.
    std::memset(loaded.bytes, 0, sizeof loaded.bytes);

    if (c.messages.empty()) {
      LoadStatusFile("C:\\BBS", loaded);
      // Cut to one record because one of the files is longer than that.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.bytes), kStatusRecordBytes),
                c.file->substr(0, kStatusRecordBytes));
      EXPECT_EQ(FileMode, 0x02);
    } else {
      // The call does not return here, so the macro checks the exit code the run ends with.
      EXPECT_RUN_ENDS(kExitReportedFailure, LoadStatusFile("C:\\BBS", loaded));
    }

    // The same messages in two forms: the screen text has no bells and ends lines with a line
    // feed, the raw output has both bells and carriage returns.
    std::string text, output;
    for (const char* m : c.messages) {
      text += std::string(m) + "\n";
      output += std::string("\a\a\a") + m + "\r\n";
    }
    EXPECT_EQ(fresh_console.Text(), text);
    EXPECT_EQ(fresh_console.Output(), output);
    EXPECT_TRUE(fresh_console.Delays().empty()) << "a failure ends without a pause";
    EXPECT_EQ(fresh_faults.Calls(FileOp::Open, "STATUS.DAT"), c.opens);
    EXPECT_EQ(fresh_faults.Calls(FileOp::Close, "STATUS.DAT"), c.closes);
    SetFileSystem(nullptr);
  }
}

TEST_F(LoadStatusFileTest, FailedOpensLeaveTheReadModeInForce) {
  EXPECT_RUN_ENDS(kExitReportedFailure, LoadStatusFile("C:\\BBS", status));
  EXPECT_EQ(FileMode, 0x40) << "no return to the default mode after the access failure";
}

TEST_F(LoadStatusFileTest, OpensForReadingDenyingNothingThenRestoresDefaultBeforeReading) {
  memory.AddFile(kStatusName, GoodStatus());
  // DOS 5 opens with 0x40, deny none; DOS 2 has no sharing bits and opens with 0x00.
  for (int version : {5, 2}) {
    SetDosMajorVersionForTest(version);
    size_t opens_before = recorder.Opens().size();
    size_t reads_before = recorder.ReadModes().size();
    LoadStatusFile("C:\\BBS", status);
    ASSERT_EQ(recorder.Opens().size(), opens_before + 1);
    const RecordedOpen& open = recorder.Opens().back();
    EXPECT_EQ(open.file_mode, version >= 3 ? 0x40 : 0x00) << "DOS " << version;
    EXPECT_EQ(open.access, FileAccess::Read) << "DOS " << version;
    // Makes sure that the loop below has at least one read to look at.
    ASSERT_GT(recorder.ReadModes().size(), reads_before);
    for (size_t i = reads_before; i < recorder.ReadModes().size(); ++i)
      EXPECT_EQ(recorder.ReadModes()[i], 0x02) << "DOS " << version;
  }
}

TEST_F(LoadStatusFileTest, NameIsTheDirectoryAndBackslashStatusDatCutTo79) {
  // 75 characters. With the 11 of "\STATUS.DAT" that makes 86, and the cut to 79 leaves only
  // "\STA" of the name.
  const std::string long_dir = "C:\\" + std::string(72, 'D');
  const std::pair<Text, std::string> cases[] = {
      {"C:\\BBS", "C:\\BBS\\STATUS.DAT"},
      {"C:\\BBS\\", "C:\\BBS\\\\STATUS.DAT"},
      {"", "\\STATUS.DAT"},
      {long_dir, (long_dir + "\\STATUS.DAT").substr(0, 79)},
  };
  for (const auto& [dir, name] : cases) {
    // No file is added, so each load fails, but the recorder still has the names it tried.
    RecordingFileSystem names(memory);
    SetFileSystem(&names);
    EXPECT_RUN_ENDS(kExitReportedFailure, LoadStatusFile(dir, status));
    // The first try and ten more, all of which must use the same name.
    ASSERT_EQ(names.Opens().size(), 11u) << dir;
    for (const RecordedOpen& open : names.Opens()) EXPECT_EQ(open.name, name) << dir;
  }
}

TEST_F(LoadStatusFileTest, MessageGoesAtTheCursorOnALineOfItsOwn) {
  // Column 1, row 3: the two rows above stay blank, the message takes row 3 and the cursor ends on
  // row 4.
  MoveCursorInWindow(TheScreen(), 1, 3);
  EXPECT_RUN_ENDS(kExitReportedFailure, LoadStatusFile("C:\\BBS", status));
  EXPECT_EQ(console.Text(), "\n\nUnable to access STATUS.DAT!\n");
  EXPECT_EQ(TheScreen().cursor_row, 4);
  EXPECT_EQ(TheScreen().cursor_column, 1);
}

}  // namespace
