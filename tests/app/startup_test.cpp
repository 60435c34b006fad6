/*
 * Runs StartUp against an in-memory file system and checks its outcomes: one argument clears the
 * window and reads the status record, a missing STATUS.DAT ends the run with a message, and any
 * other argument count ends it on the usage screen. A recorder in front of the files shows which
 * names were opened. The screen is shared state reached through TheScreen(), so tests that look
 * for clearing paint it before calling StartUp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "console/console.h"
#include "dos/file_system.h"
#include "terminal/screen.h"
#include "tests/support/recording_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_console.h"
#include "tools/fixture_writer.h"

namespace {

// Arguments as main() passes them on: after the program name.
class Arguments {
 public:
  Arguments(std::vector<std::string> args) : strings_(std::move(args)) {
    // Pointers are taken only once the strings are in their final place in the member; adding to
    // strings_ later could leave them dangling.
    for (std::string& s : strings_) pointers_.push_back(s.data());
    pointers_.push_back(nullptr);
  }
  // A copy would hold pointers into the strings of the object it was copied from.
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  int count() const { return static_cast<int>(strings_.size()); }
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Every cell holds 'z' in light grey, so a test sees which cells were cleared.
void FillScreen() {
  for (auto& row : TheScreen().cells)
    for (Cell& cell : row) cell = Cell{'z', 0x07};
}

std::string Row(int row) {
  std::string text = RowText(TheScreen(), row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFileSystem(&recorder);
    status_bytes = StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0, 0x33});
  }
  // The recorder is a member of the fixture, so it is uninstalled before it is destroyed.
  void TearDown() override { SetFileSystem(nullptr); }

  // Declared before the recorder, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  MemoryFileSystem memory;
  RecordingFileSystem recorder{memory};
  TestConsole console;
  std::string status_bytes;
  Text status_dir;
  StatusRecord status;
};

TEST_F(StartUpTest, ClearsRows1To24InTheStartingColoursAndReadsTheStatusFile) {
  memory.AddFile("C:\\BBS\\STATUS.DAT", status_bytes);
  FillScreen();
  // Differs from the 0x07 of the painted cells, so a cleared cell must have taken this attribute
  // and not kept its old one.
  TheScreen().attribute = 0x1E;  // the colours the console found
  Arguments args({"C:\\BBS"});
  StartUp(args.count(), args.values(), status_dir, status);

  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) {
      const Cell& cell = TheScreen().cells[row - 1][col - 1];
      ASSERT_EQ(cell.glyph, ' ') << col << "," << row;
      ASSERT_EQ(cell.attribute, 0x1E) << col << "," << row;
    }
  EXPECT_EQ(Row(25), std::string(80, 'z')) << "row 25 is outside the window";
  EXPECT_EQ(TheScreen().window_bottom, 24);
  EXPECT_EQ(status_dir, "C:\\BBS");
  // Compares the raw bytes with an explicit length, since the record may hold zero bytes that
  // would end a C string early.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(status.bytes), sizeof status.bytes),
            status_bytes);
  EXPECT_EQ(recorder.OpenedNames(), std::vector<std::string>{"C:\\BBS\\STATUS.DAT"});
}

TEST_F(StartUpTest, ArgumentIsUpperCasedAndUsedOtherwiseUnchanged) {
  const std::string long_arg = "c:\\" + std::string(300, 'd');
  const std::pair<std::string, std::string> cases[] = {
      {"c:\\bbs", "C:\\BBS"},
      {"C:\\BBS\\", "C:\\BBS\\"},
      {"/srv/bbs", "/SRV/BBS"},
      {long_arg, ("C:\\" + std::string(300, 'D')).substr(0, 255)},
  };
  for (const auto& [arg, dir] : cases) {
    // The name is cut to 255, and only its first 79 characters are opened.
    const std::string opened = (dir + "\\STATUS.DAT").substr(0, 255).substr(0, 79);
    memory.AddFile(opened, status_bytes);
    Arguments args({arg});
    StartUp(args.count(), args.values(), status_dir, status);
    EXPECT_EQ(status_dir, dir);
    // The recorder keeps the names of earlier rounds too, so only the last one belongs to this
    // case.
    EXPECT_EQ(recorder.OpenedNames().back(), opened);
  }
}

TEST_F(StartUpTest, FailureMessageStandsAtTheTopOfTheClearedRows) {
  FillScreen();
  Arguments args({"C:\\BBS"});
  // No STATUS.DAT was added to the memory files, so opening it fails.
  EXPECT_RUN_ENDS(kExitReportedFailure, StartUp(args.count(), args.values(), status_dir, status));
  // The message is on row 1, rows 2 to 24 are blank and give the 23 line ends, and row 25 still
  // holds its z's.
  EXPECT_EQ(console.Text(),
            "Unable to access STATUS.DAT!\n" + std::string(23, '\n') + std::string(80, 'z') + "\n");
  EXPECT_EQ(console.Output(), "\a\a\aUnable to access STATUS.DAT!\r\n");
}

TEST_F(StartUpTest, AnyOtherArgumentCountShowsTheUsageScreenWithoutOpeningAFile) {
  // The file is there to be read, so the empty list of opens below comes from the argument count
  // and not from a missing file.
  memory.AddFile("C:\\BBS\\STATUS.DAT", status_bytes);
  for (const std::vector<std::string>& list :
       {std::vector<std::string>{}, std::vector<std::string>{"C:\\BBS", "C:\\BBS"}}) {
    Arguments args(list);
    TestConsole usage;
    EXPECT_RUN_ENDS(kExitUsage, StartUp(args.count(), args.values(), status_dir, status));
    EXPECT_EQ(Row(8), "The first parameter passed to this program must be the path to the");
    EXPECT_EQ(Row(9), "STATUS.DAT file.");
    EXPECT_EQ(Row(10), "");
    EXPECT_EQ(Row(11), "Please read the documentation for correct usage of this program.");
    for (int row = 12; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
    ASSERT_FALSE(TestConsole::Delays().empty());
    EXPECT_EQ(TestConsole::Delays().back(), 10000) << "ten seconds on the usage screen";
    EXPECT_TRUE(recorder.Opens().empty()) << "STATUS.DAT is not opened";
  }
}

}  // namespace
