#pragma once
// The small BBS the whole-program tests run on, written into a temporary
// directory: run as a process in the scripted face, or started in a
// pseudo-terminal; with the title panel's text as the screen shows it.

#include <string>
#include <utility>
#include <vector>

#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

class TerminalSession;

namespace small_bbs {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Drive C: is <root>/c, STATUS.DAT in c/bbs (lower case on disk), the data
// files in c/bbs/data. USER.LST holds SYSOP, Alice, BOB, Carol and John Doe
// (users 1 to 5). Two areas: group 0's Uploads (listing c/files/uploads.dir:
// README.TXT and TOOLS.ZIP of John Doe's, OTHER.ZIP of Alice's) and group
// 1's Games (games.dir in the data directory: DOOM.ZIP of John Doe's). The
// program runs in <root>/run, where the report is written.
//
// The members say what Write() puts on disk; a test changes them first.
struct Bbs {
  std::string root;
  std::string run;
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  std::vector<std::string> users{"", "SYSOP", "Alice", "BOB", "Carol", "John Doe"};
  std::string uploads_title = "\x03" "1Uploads";  // the first area's title, colour code and all
  bool real_pauses = false;  // the program's pauses are waited out, not skipped

  Bbs();
  ~Bbs();
  Bbs(const Bbs&) = delete;
  Bbs& operator=(const Bbs&) = delete;

  void Write() const;

  // Drive C: mapped and (unless `real_pauses`) the pauses off.
  Environment Env() const;
  // As a process in `run`, `keys` on standard input. Drive C: is mapped
  // unless `map_drive` is false.
  ProcessResult Run(const std::string& keys, std::vector<std::string> args = {"C:\\BBS"},
                    bool map_drive = true) const;
  // In the terminal session `t`, in `run`, with `env` and Env() added.
  bool Start(TerminalSession& t, Environment env = {}) const;

  // The host paths of the files Write() puts down.
  std::string StatusFile() const { return root + "/c/bbs/status.dat"; }
  std::string UserList() const { return root + "/c/bbs/data/user.lst"; }
  std::string AreaList() const { return root + "/c/bbs/data/fboards.dat"; }
  std::string UploadsListing() const { return root + "/c/files/uploads.dir"; }
  std::string GamesListing() const { return root + "/c/bbs/data/games.dir"; }
  std::string ReportFile() const { return run + "/XFERBY.TXT"; }
  std::string Report() const { return ReadHostFile(ReportFile()); }
};

// The title panel's six rows (a blank row follows on the screen); `heading`
// is row 4, centred in the 78 columns with the odd blank on the left.
std::string TitlePanel(const std::string& heading);

// The screen of a run that got past STATUS.DAT: the panel, then from row 8.
std::string RunScreen(const std::string& from_row_8);

std::string UsageScreen();

}  // namespace small_bbs
