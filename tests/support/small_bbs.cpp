/*
 * Writes a small bulletin board's files to disk, runs the program under test on them, and builds
 * the screens that tests expect from it. The constructor only settles the directories: a test
 * adjusts the members, calls Write() and then Run(), which writes no fixture itself. The
 * destructor removes the whole tree, so a report must be read while the Bbs still exists.
 */
#include "tests/support/small_bbs.h"

#include <filesystem>

namespace small_bbs {

// run is built from root, which works because root is declared first.
Bbs::Bbs() : root(MakeTempDir()), run(root + "/run") {}

Bbs::~Bbs() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root, ignored);
}

void Bbs::Write() const {
  WriteHostFile(StatusFile(), StatusRecordBytes(status));
  std::string user_list;
  for (const std::string& u : users) user_list += UserRecordBytes(u);
  WriteHostFile(UserList(), user_list);
  std::string areas = AreaRecordBytes({uploads_title, "UPLOADS", "C:\\FILES\\", 0, 0}) +
                      AreaRecordBytes({"Games", "@GAMES", "", 0, 2});
  WriteHostFile(AreaList(), areas);
  // John Doe's name has a different letter case in each of his three entries across the two
  // listings.
  WriteHostFile(UploadsListing(), DirEntryBytes({"README.TXT", "Read me first", 2, "JOHN DOE"}) +
                                      DirEntryBytes({"OTHER.ZIP", "Not his", 10, "ALICE"}) +
                                      DirEntryBytes({"TOOLS.ZIP", "  Handy   tools  ", 4, "john doe"}));
  WriteHostFile(GamesListing(), DirEntryBytes({"DOOM.ZIP", "A game", 100, "John Doe"}));
  WriteHostFile(run + "/.keep", "");
}

Environment Bbs::Env() const {
  Environment env = {{"XFERBY_DRIVE_C", root + "/c"}};
  if (!real_pauses) env.emplace_back("XFERBY_NO_DELAY", "1");
  return env;
}

ProcessResult Bbs::Run(const std::string& keys, std::vector<std::string> args, bool map_drive) const {
  ProcessOptions options;
  options.args = std::move(args);
  if (!real_pauses) options.env.emplace_back("XFERBY_NO_DELAY", "1");
  if (map_drive) options.env.emplace_back("XFERBY_DRIVE_C", root + "/c");
  options.cwd = run;
  options.input = keys;
  return RunProcess(XferbyBinary(), options);
}

std::string TitlePanel(const std::string& heading) {
  const std::string v = "║", h = "═";
  std::string top = "╔", bottom = "╚", sep = "╟";
  for (int i = 0; i < 78; ++i) {
    top += h;
    bottom += h;
    sep += "─";
  }
  top += "╗";
  bottom += "╝";
  sep += "╢";
  auto centred = [&](const std::string& text) {
    // Counts bytes, so the text must be ASCII and at most 78 long, or the subtraction wraps. A
    // 27-character heading leaves 51 blanks: 26 on the left, 25 on the right.
    size_t blanks = 78 - text.size();
    return v + std::string((blanks + 1) / 2, ' ') + text + std::string(blanks / 2, ' ') + v;
  };
  std::string row2 = v + std::string(6, ' ') + "  XFERBY.EXE(c) Version 1.0" + std::string(45, ' ') + v;
  return top + "\n" + row2 + "\n" + sep + "\n" + centred(heading) + "\n" +
         centred("Released 11 July 93 - lists the files a user uploaded") + "\n" + bottom + "\n";
}

std::string RunScreen(const std::string& from_row_8) {
  // The lone newline is the blank row 7 below the six-row panel.
  return TitlePanel("Filecensus for Q.B.X. v2.6e") + "\n" + from_row_8;
}

std::string UsageScreen() {
  return TitlePanel("Program Status for XFERBY for Q.B.X. v2.6e") + "\n" +
         "The first parameter passed to this program must be the path to the\n"
         "STATUS.DAT file.\n\n"
         "Please read the documentation for correct usage of this program.\n";
}

}  // namespace small_bbs
