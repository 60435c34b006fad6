// Host text holding escape sequences, shown by the terminal face: every
// byte is a code page 437 glyph, so the terminal's title, screen, cursor
// and colours are the program's alone.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/process_runner.h"
#include "tests/terminal/terminal_checks.h"
#include "tools/fixture_writer.h"

namespace {

// 39 bytes: a window title, leaving the alternate screen, a red
// background, hiding the cursor, clearing the screen.
const std::string kHostileTitle = "\x1b]0;pwned\x07\x1b[?1049l\x1b[41m\x1b[?25h\x1b[2JUpload";

TEST(TerminalHostileText, EscapesInAnAreaTitleShowAsGlyphs) {
  ASSERT_EQ(kHostileTitle.size(), 39u);
  std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
  WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT",
                AreaListBytes({{kHostileTitle, "UPLOADS", "C:\\FILES\\"}}));
  WriteHostFile(root + "/c/FILES/UPLOADS.DIR",
                ListingBytes({{"README.TXT", "Read me first", 2, "JOHN DOE"}}));

  TerminalSession t;
  // The real pauses: the heading stays on row 13 for the two seconds after
  // the report is written.
  ASSERT_TRUE(t.Start(XferbyBinary(), {"C:\\BBS"}, {{"XFERBY_DRIVE_C", root + "/c"}}, root));
  ASSERT_TRUE(AtChoicePrompt(t));
  t.Type("H");
  ASSERT_TRUE(t.WaitForText("Enter The User Handle")) << t.ScreenText();
  t.Type("JOHN DOE\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(13).find("Upload") != std::string::npos; })) << t.ScreenText();

  // ESC is ←; the BEL rang the bell and took no cell.
  EXPECT_EQ(t.Row(13).substr(0, t.Row(13).find("Upload") + 6),
            "Searching: Group #0 Area #0 ←]0;pwned←[?1049l←[41m←[?25h←[2JUpload");
  EXPECT_GE(t.BellCount(), 1);
  EXPECT_EQ(t.TitleChanges(), 0) << "title set to " << t.Title();
  EXPECT_TRUE(t.AltScreen()) << "the host's text left the alternate screen";
  EXPECT_FALSE(t.CursorVisible()) << "the host's text showed the cursor";
  EXPECT_TRUE(CellsColoured(t, 13, 1, 80, kAnsiWhite, kAnsiBlack));
  EXPECT_TRUE(t.Row(4).find("Filecensus for Q.B.X. v2.6e") != std::string::npos) << "the screen was cleared";

  ASSERT_TRUE(t.WaitExit());
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(t.TitleChanges(), 0);
  ExpectTerminalRestored(t);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace
