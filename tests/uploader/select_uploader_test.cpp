/*
 * Drives the uploader dialog with scripted keys and checks the name it yields, the screen it draws
 * and the file calls it makes. File calls pass through a log, then a layer that can inject errors,
 * then a file system in memory that holds USER.LST. An H takes the name from the keyboard, an N
 * reads it from a user record. On the number path the list's size is queried once for the range
 * shown, then twice per attempt, for the field width and for the bound, and several tests depend
 * on that order.
 */
#include "uploader/select_uploader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "terminal/screen.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_console.h"
#include "tools/fixture_writer.h"

namespace {

const Text kUserListDir = "C:\\BBS\\";
const std::string kUserList = "C:\\BBS\\USER.LST";

// One call that reached the file system, with the open mode in force then.
struct FileCall {
  FileOp op;
  // Copied from the global FileMode when the call is logged, so later changes to the global do not
  // alter it.
  uint8_t file_mode;
  int64_t offset;  // the seek offset, for seeks
};

// Records every call on its way to the file system below, and lets a test
// act just before a size query (another program adding users).
class CallLog : public ForwardingFileSystem {
 public:
  explicit CallLog(FileSystem& below) : ForwardingFileSystem(below) {}
  std::vector<FileCall> calls;
  std::function<void(int)> before_size;  // gets the number of earlier size queries

  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    Log(FileOp::Open);
    return ForwardingFileSystem::Open(dos_name, access, handle);
  }
  int Create(const std::string& dos_name, int* handle) override {
    Log(FileOp::Create);
    return ForwardingFileSystem::Create(dos_name, handle);
  }
  int Publish(int handle) override {
    Log(FileOp::Publish);
    return ForwardingFileSystem::Publish(handle);
  }
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override {
    Log(FileOp::Read);
    return ForwardingFileSystem::Read(handle, buffer, want, got);
  }
  int Write(int handle, const uint8_t* data, size_t size) override {
    Log(FileOp::Write);
    return ForwardingFileSystem::Write(handle, data, size);
  }
  int Size(int handle, int64_t* size) override {
    // The callback runs before the query is forwarded, so a list replaced there is the one
    // measured. sizes_ advances only while a callback is set, so the first query after a test
    // installs one counts as 0.
    if (before_size) before_size(sizes_++);
    Log(FileOp::Size);
    return ForwardingFileSystem::Size(handle, size);
  }
  int Seek(int handle, int64_t offset) override {
    Log(FileOp::Seek, offset);
    return ForwardingFileSystem::Seek(handle, offset);
  }
  int Close(int handle) override {
    Log(FileOp::Close);
    return ForwardingFileSystem::Close(handle);
  }

  std::vector<int64_t> SeekOffsets() const {
    std::vector<int64_t> offsets;
    for (const FileCall& c : calls)
      if (c.op == FileOp::Seek) offsets.push_back(c.offset);
    return offsets;
  }

 private:
  void Log(FileOp op, int64_t offset = -1) { calls.push_back(FileCall{op, FileMode, offset}); }
  int sizes_ = 0;
};

// Record 0 and then users 1 to `users`, user k stored as "User k".
std::string UserList(int users) {
  // Record 0 has an empty name and cannot be selected, so a list of 57 users holds 58 records.
  std::string bytes = UserRecordBytes("");
  for (int k = 1; k <= users; ++k) bytes += UserRecordBytes("User " + std::to_string(k));
  return bytes;
}

class SelectUploaderTest : public ::testing::Test {
 protected:
  // The members are constructed before this body runs, so the log is complete when installed; the
  // destructor body takes it out again before they are destroyed.
  SelectUploaderTest() { SetFileSystem(&log); }
  ~SelectUploaderTest() override { SetFileSystem(nullptr); }

  // Runs the dialog on `keys`; the name it yields.
  Text Select(const std::string& keys) {
    console.AddKeys(keys);
    // Starts non-empty so that a dialog that left the name untouched would fail the comparison.
    Text name = "left over";
    SelectUploader(name, kUserListDir);
    return name;
  }
  // Runs the dialog on `keys`, which must end the run with `code`.
  void SelectEndingWith(int code, const std::string& keys) {
    console.AddKeys(keys);
    Text name;
    EXPECT_RUN_ENDS(code, SelectUploader(name, kUserListDir));
  }
  static std::string Row(int row) {
    std::string text = RowText(TheScreen(), row);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  static uint8_t Attribute(int column, int row) {
    return TheScreen().cells[row - 1][column - 1].attribute;
  }

  // Order matters: faults and log each take a reference to the member declared above them.
  MemoryFileSystem files;
  FaultFileSystem faults{files};
  CallLog log{faults};
  TestConsole console;
};

constexpr uint8_t kBlackOnCyan = 0x30;
constexpr uint8_t kWhiteOnBlack = 0x0F;

// --- The handle path -------------------------------------------------------

struct HandleCase {
  // Keys up to the first h or H answer the choice; later ones go into the field, and \r ends an
  // attempt. In "HJOHN \rJOHN\r" the trailing blank gets the first attempt rejected and the second
  // yields JOHN.
  const char* keys;
  const char* expected;
};

class HandleEntry : public SelectUploaderTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleEntry, YieldsTheFirstAcceptableEntryInUpperCase) {
  // USER.LST is missing: the handle path must not need it.
  EXPECT_EQ(Select(GetParam().keys), GetParam().expected);
  // An attempt accepted too early would leave keys unread, even where the name came out the same.
  EXPECT_FALSE(console.KeysLeft());
  EXPECT_TRUE(log.calls.empty()) << "the handle path touched a file";
}

INSTANTIATE_TEST_SUITE_P(
    SelectUploader, HandleEntry,
    ::testing::Values(HandleCase{"hjohn doe\r", "JOHN DOE"},      // lower case, inner blank
                      HandleCase{"H\rJOHN\r", "JOHN"},            // empty asked again
                      HandleCase{"H JOHN\rJOHN\r", "JOHN"},       // leading blank
                      HandleCase{"HJOHN \rJOHN\r", "JOHN"},       // trailing blank
                      HandleCase{"H \r  \rA\r", "A"},             // blanks only, twice
                      HandleCase{"xH~a b~\r", "~A B~"}));         // x ignored at the choice

TEST_F(SelectUploaderTest, HandlePathScreenRows) {
  TheScreen().cells[6][0].glyph = '#';  // the title panel's last row
  Select("hjohn\r");
  EXPECT_EQ(Row(7), "#");
  EXPECT_EQ(Row(8), "Search For Uploader By User Handle Or Number (H/N)? H");
  EXPECT_EQ(Row(9), "");
  EXPECT_EQ(Row(10), "Enter The User Handle To Search For (36 Characters Maximum)");
  EXPECT_EQ(Row(11), ": JOHN");
  EXPECT_EQ(Attribute(1, 11), kWhiteOnBlack);
  EXPECT_EQ(Attribute(2, 11), kWhiteOnBlack);
  // The 36-character field fills columns 3 to 38, after the colon and a blank.
  for (int column = 3; column <= 38; ++column)
    EXPECT_EQ(Attribute(column, 11), kBlackOnCyan) << "column " << column;
  EXPECT_NE(Attribute(39, 11), kBlackOnCyan);
  EXPECT_EQ(TheScreen().attribute, kWhiteOnBlack);
}

TEST_F(SelectUploaderTest, RejectedHandleIsAskedAgainInTheSameField) {
  // Each attempt starts over at column 3 of row 11, not below the last one.
  Select("H \rBOB\r");
  EXPECT_EQ(Row(11), ": BOB");
  EXPECT_EQ(Row(12), "");
}

// --- The number path -------------------------------------------------------

struct NumberCase {
  const char* keys;
  const char* expected;
  // User number times 585, the record size, because record 0 comes first: user 57 is at 57 * 585 =
  // 33345.
  int64_t offset;  // of the record read
};

class NumberEntry : public SelectUploaderTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberEntry, OnFiftyEightRecords) {
  files.AddFile(kUserList, UserList(57));
  EXPECT_EQ(Select(GetParam().keys), GetParam().expected);
  EXPECT_FALSE(console.KeysLeft());
  EXPECT_EQ(Row(10), "Enter The User Number To Search For (Range: 1-57)");
  // Exactly one seek is expected, so rejected entries such as 0, 58 and an empty line must not
  // cause one.
  EXPECT_EQ(log.SeekOffsets(), std::vector<int64_t>{GetParam().offset});
  EXPECT_EQ(faults.Calls(FileOp::Close, "USER.LST"), 1);
}

// The highest number, 57, makes the field two digits wide: in N123 the 3 is dropped and user 12 is
// read. 58 fits the field but exceeds the bound, so the number is asked for again.
INSTANTIATE_TEST_SUITE_P(SelectUploader, NumberEntry,
                         ::testing::Values(NumberCase{"n05\r", "USER 5", 5 * 585},
                                           NumberCase{"N57\r", "USER 57", 33345},
                                           NumberCase{"N1\r", "USER 1", 585},
                                           NumberCase{"N0\r58\r\r9\r", "USER 9", 9 * 585},
                                           NumberCase{"N123\r", "USER 12", 12 * 585},  // 2 digits
                                           NumberCase{"Na1\r", "USER 1", 585}));       // digits only

TEST_F(SelectUploaderTest, NumberPathScreenRows) {
  files.AddFile(kUserList, UserList(57));
  Select("N7\r");
  EXPECT_EQ(Row(8), "Search For Uploader By User Handle Or Number (H/N)? N");
  EXPECT_EQ(Row(11), ": 7");
  EXPECT_EQ(Attribute(3, 11), kBlackOnCyan);
  EXPECT_EQ(Attribute(4, 11), kBlackOnCyan);
  EXPECT_NE(Attribute(5, 11), kBlackOnCyan);
}

struct NoUserCase {
  const char* name;
  int users;  // -1: an empty file
  // The upper end is the number of records minus one: 1 - 1 = 0 for a list with only record 0, and
  // 0 - 1 = -1 for an empty file.
  const char* range_row;
};

class NoSelectableUser : public SelectUploaderTest,
                         public ::testing::WithParamInterface<NoUserCase> {};

TEST_P(NoSelectableUser, AsksUntilInputEnds) {
  files.AddFile(kUserList, GetParam().users < 0 ? std::string() : UserList(GetParam().users));
  // No entry can lie in such a range, so the dialog keeps asking until the keys run out, which
  // ends the run with 255.
  SelectEndingWith(255, "N1\r0\r\r99\r");
  EXPECT_EQ(Row(10), GetParam().range_row);
  EXPECT_TRUE(log.SeekOffsets().empty());
}

INSTANTIATE_TEST_SUITE_P(
    SelectUploader, NoSelectableUser,
    ::testing::Values(NoUserCase{"OnlyRecordZero", 0, "Enter The User Number To Search For (Range: 1-0)"},
                      NoUserCase{"EmptyFile", -1, "Enter The User Number To Search For (Range: 1--1)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectUploaderTest, EmptyFileFieldIsTwoWideForMinusOne) {
  files.AddFile(kUserList, "");
  SelectEndingWith(255, "N123\r");
  // The third digit is dropped: the field holds as many as "-1" has.
  EXPECT_NE(console.Output().find(": " "  " "12\r\n"), std::string::npos) << console.Output();
}

TEST_F(SelectUploaderTest, UserAddedWhilePromptIsOpenCanBeChosen) {
  // Ten records when the range is written; twelve from the next size query.
  files.AddFile(kUserList, UserList(9));
  // Query 0 gives the range 1-9. Query 1, for the width, already sees 12 records, so 11 fits the
  // field and then passes the bound, although row 10 still shows the old range.
  log.before_size = [this](int earlier) {
    if (earlier == 1) files.AddFile(kUserList, UserList(11));
  };
  EXPECT_EQ(Select("N11\r"), "USER 11");
  EXPECT_EQ(Row(10), "Enter The User Number To Search For (Range: 1-9)");
}

TEST_F(SelectUploaderTest, NarrowerFieldIsDrawnOnAClearedRow) {
  // Users 1-10 while "99" is typed and rejected; users 1-4 from the width
  // query of the second attempt on, so the field shrinks to one digit.
  files.AddFile(kUserList, UserList(10));
  // Queries 0 to 2 give the range, the first width and the bound that rejects 99. Query 3 is the
  // second attempt's width: with 5 records the highest user is 4, one digit.
  log.before_size = [this](int earlier) {
    if (earlier == 3) files.AddFile(kUserList, UserList(4));
  };
  EXPECT_EQ(Select("N99\r3\r"), "USER 3");
  EXPECT_EQ(Row(11), ": 3");
  EXPECT_EQ(Attribute(3, 11), kBlackOnCyan);
  // This column was cyan in the two-digit field and would stay so if the row were not cleared
  // first.
  EXPECT_EQ(Attribute(4, 11), kWhiteOnBlack);
}

TEST_F(SelectUploaderTest, OpensWithReadDenyNoneThenPutsBackTheDefault) {
  files.AddFile(kUserList, UserList(3));
  Select("N2\r");
  ASSERT_GE(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[0].op, FileOp::Open);
  EXPECT_EQ(log.calls[0].file_mode, 0x40);
  // The call right after the open already sees 0x02, so the mode is put back at once and not when
  // the dialog ends.
  EXPECT_EQ(log.calls[1].file_mode, 0x02);
  EXPECT_EQ(FileMode, 0x02);
}

// --- The stored handle -----------------------------------------------------

struct StoredCase {
  const char* name;
  std::string record;
  std::string expected;
};

// A record whose length byte says `length` while the field holds 36 "a"s
// and the bytes after the field are "Z".
std::string OverlongHandle(int length) {
  // Byte 0 is the length and bytes 1 to 36 are the field, so the Zs start at 37. Trusting a length
  // of 40 would bring four of them into the name.
  std::string record = UserRecordBytes(std::string(36, 'a'), length);
  for (size_t i = 37; i < 60; ++i) record[i] = 'Z';
  return record;
}

class StoredHandle : public SelectUploaderTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredHandle, BecomesTheUploaderName) {
  files.AddFile(kUserList, UserRecordBytes("") + GetParam().record);
  EXPECT_EQ(Select("N1\r"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SelectUploader, StoredHandle,
    ::testing::Values(StoredCase{"MixedCaseUpperCased", UserRecordBytes("John Doe"), "JOHN DOE"},
                      StoredCase{"LengthAboveRoomCut", OverlongHandle(40), std::string(36, 'A')},
                      StoredCase{"LengthByte255Cut", OverlongHandle(255), std::string(36, 'A')},
                      StoredCase{"ExactlyRoom", OverlongHandle(36), std::string(36, 'A')},
                      StoredCase{"ShorterLengthByte", UserRecordBytes("Ann Lee", 3), "ANN"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Failures --------------------------------------------------------------

struct FailureCase {
  const char* name;
  std::vector<FaultRule> rules;
  // Where no message is shown, the code follows the injected error: EIO gives 30, EACCES 5,
  // ENOTDIR 3 and EINVAL 25.
  int exit_code;
  const char* output_tail;  // what the console shows last ("" for none of its own)
};

class Failure : public SelectUploaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failure, EndsTheRun) {
  files.AddFile(kUserList, UserList(3));
  for (const FaultRule& rule : GetParam().rules) faults.AddRule(rule);
  SelectEndingWith(GetParam().exit_code, "N2\r");
  std::string tail = GetParam().output_tail;
  const std::string& out = console.Output();
  // An empty tail means the exit code is the only sign of the failure, so no "Unable" message may
  // appear.
  if (tail.empty()) {
    EXPECT_EQ(out.find("Unable"), std::string::npos) << out;
  } else {
    // For shorter output the unsigned subtraction below would wrap and substr would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  }
}

// In the size rules the third value picks the query: 0 the range, 1 the width, 2 the bound. Tails
// begin at the last echoed key, so they also fix what stands before the message: bells after a
// failed read, none when only the open or the close fails. ReadThenClose shows that the file is
// still closed after a failed read and that both errors are reported.
INSTANTIATE_TEST_SUITE_P(
    SelectUploader, Failure,
    ::testing::Values(
        FailureCase{"Open", {{FileOp::Open, "USER.LST", 0, 1, ENOENT}}, kExitReportedFailure,
                    "N\r\nUnable to access USER.LST!\r\n"},
        FailureCase{"Read", {{FileOp::Read, "USER.LST", 0, 1, EIO}}, kExitReportedFailure,
                    "2\r\n\a\a\aUnable to read USER.LST!\r\n"},
        FailureCase{"ReadThenClose",
                    {{FileOp::Read, "USER.LST", 0, 1, EIO}, {FileOp::Close, "USER.LST", 0, 1, EIO}},
                    kExitReportedFailure, "2\r\n\a\a\aUnable to read USER.LST!\r\n\a\a\aUnable to close USER.LST!\r\n"},
        FailureCase{"CloseAfterGoodRead", {{FileOp::Close, "USER.LST", 0, 1, EIO}}, kExitReportedFailure,
                    "2\r\nUnable to close USER.LST!\r\n"},
        FailureCase{"SizeForTheRange", {{FileOp::Size, "USER.LST", 0, 1, EIO}}, 30, ""},
        FailureCase{"SizeForTheWidth", {{FileOp::Size, "USER.LST", 1, 1, EACCES}}, 5, ""},
        FailureCase{"SizeForTheBound", {{FileOp::Size, "USER.LST", 2, 1, ENOTDIR}}, 3, ""},
        FailureCase{"Seek", {{FileOp::Seek, "USER.LST", 0, 1, EINVAL}}, 25, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
