/*
 * Answers the help and version options by filling a string and returning true, leaving the
 * printing to the caller. main asks here before it loads the configuration or starts the console,
 * so both options work even when xferby.toml is unusable.
 */
#include "app/command_line.h"

#include <cstring>
#include <string>

#include "report/program_identity.h"

namespace {

// Backslashes are doubled where the user must see one: C:\\BBS shows as C:\BBS, and the \\n in the
// printf example reaches the screen as the two characters the shell command needs. The exit
// statuses restate what other code does, such as main and ShowUsage ending with kExitUsage, so a
// change there has to be repeated here.
constexpr const char* kHelp =
    "Usage: xferby DIRECTORY\n"
    "\n"
    "Lists the files one user uploaded to the bulletin board, in the report\n"
    "XFERBY.TXT in the current directory (ANSI colours, CR LF line ends).\n"
    "\n"
    "DIRECTORY is the host directory that holds STATUS.DAT, as a DOS path\n"
    "such as C:\\BBS or as a host path such as /srv/bbs; it is upper-cased,\n"
    "and file names are matched without regard to case.\n"
    "\n"
    "Drive letters: C:\\BBS means $XFERBY_DRIVE_C/BBS. Name the directory that\n"
    "stands for drive X: of the host's DOS paths under [drives] in xferby.toml\n"
    "($XFERBY_CONFIG, else ~/.config/xferby/, else /etc/xferby/), or in the\n"
    "variable XFERBY_DRIVE_X, which wins; the paths inside STATUS.DAT need it\n"
    "even when DIRECTORY is a host path.\n"
    "\n"
    "Without a terminal the keys are read from standard input, one byte per\n"
    "key, a line feed as Enter, and the screen's text is printed at the end:\n"
    "  printf 'H\\nJOHN DOE\\n' | XFERBY_DRIVE_C=/srv/bbs/c xferby 'C:\\BBS'\n"
    "\n"
    "Exit status: 0 the report was written (an area listing that cannot be\n"
    "opened is named in it); 1 a file could not be opened, read, created or\n"
    "closed (the screen says which, standard error why); 2 the usage screen,\n"
    "or an xferby.toml that cannot be used; 255 Ctrl-C or input ended at a\n"
    "prompt; 128+n signal n; a DOS error number (101 a full disk) when a write,\n"
    "size query or seek failed.\n"
    "\n"
    "  -h, --help     show this text\n"
    "      --version  show the version\n";

}  // namespace

// argv starts at the first real argument, the program name already dropped. On false, output is
// left untouched and the run goes on.
bool HandleInformationOptions(int argc, char** argv, std::string* output) {
  // An option counts only when it stands alone; with a second argument, the run goes on to
  // StartUp, which shows the usage screen.
  if (argc != 1) return false;
  if (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0) {
    *output = kHelp;
    return true;
  }
  if (std::strcmp(argv[0], "--version") == 0) {
    *output = std::string("xferby ") + ProgramVersion + "\n";
    return true;
  }
  return false;
}
