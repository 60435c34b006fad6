// make_demo_bbs DIR: writes the small demo host that `make run` uses.
//
// Drive C: is DIR/c. The host keeps STATUS.DAT in C:\BBS, its data files
// in C:\BBS\DATA\ and its area listings in several places, so that every
// way of locating a listing is exercised. Names on disk are partly lower
// case, as a host copied from a DOS machine often is; the program finds
// them without regard to case.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/fixture_writer.h"

namespace {

const std::string kColour1 = "\x03" "1";  // the host's colour codes: byte 3 and a digit
const std::string kColour4 = "\x03" "4";
const std::string kColour7 = "\x03" "7";

std::vector<AreaFixture> DemoAreas() {
  // Group code: the group number shifted left by one; bit 0 means nothing here.
  return {
      {kColour1 + "New " + kColour4 + "Uploads", "@UPLOADS", "", 0x00, 0x00},       // Group 0 Area 0, under DataPath
      {"Utilities", "UTILS", "C:\\FILES\\UTILS\\", 0x02, 0x02},                     // Group 1 Area 0, its own directory
      {"Sysop Only", "+SYSOP", "", 0x01, 0x01},                                    // Group 0 Area 1, skipped
      {kColour7 + "Games", "`GAMES", "C:\\NOWHERE\\", 0x03, 0x00},                  // Group 0 Area 2, under FallbackPath
      {"CD-ROM Shelf", "CDROM", "C:\\FILES\\CDROM\\", 0x81, 0x03},                 // Group 1 Area 1, listing missing
      {"Text Files", "TEXT", "C:\\Files\\Text\\", 0x00, 0x02},                     // Group 1 Area 2
      {"Private Files", "+PRIVATE", "", 0x00, 0x04},                               // Group 2 Area 0, under BasePath
  };
}

std::vector<EntryFixture> UploadsListing() {
  return {
      {"README.TXT", "Read me first: how the upload areas of this board are organised", 2,
       "John Doe"},
      {"PKZ204G.EXE", "The archiver everybody uses", 1582, "SYSOP"},
      {"NEWS.ZIP", "  Board   news for   the month  ", 40, "JOHN DOE"},
      {"FONTS.ZIP", "Screen fonts", 300, "Jane Smith"},
  };
}

std::vector<EntryFixture> UtilsListing() {
  return {
      {"LIST.COM", "A small file viewer", 45, "Sysop"},
      {"DISKFIX.ZIP", "Checks and mends floppy disks; reports bad sectors and moves data off them", 700,
       "john doe"},
      {"TREE.EXE", "Directory tree", 0, "JANE SMITH "},
  };
}

std::vector<EntryFixture> GamesListing() {
  return {
      {"CHESS.ZIP", "Chess against the machine, eight levels of play", 1200, "JOHN DOE"},
      {"TETRIS.ZIP", "Falling blocks", 65535, "Jane Smith"},
      {"MAZE.ZIP", "Supercalifragilisticexpialidociousmazewalkerdeluxeeditionfinal release two", 88,
       "John Doe"},
  };
}

std::vector<EntryFixture> TextListing() {
  return {
      {"FAQ.TXT", "Frequently asked questions", 12, "SYSOP"},
      {"RULES.TXT", "Board rules", 3, "Sysop"},
      // The same name as in New Uploads: the one file name found twice.
      {"README.TXT", "Read me first: the copy kept with the text files", 2, "Sysop"},
  };
}

std::vector<EntryFixture> PrivateListing() {
  return {
      {"NOTES.TXT", "Sysop's notes", 5, "SYSOP"},
      {"A.ZIP", "Short name", 1, "JOHN DOE"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_bbs DIR\n");
    return 2;
  }
  const std::string c = std::string(argv[1]) + "/c";

  StatusFixture status;
  status.base_path = "C:\\BBS\\";
  status.fallback_path = "C:\\BBS\\WORK\\";
  status.data_path = "C:\\BBS\\DATA\\";
  status.check_data_path = 1;

  // Record 0 is not a user; user 5 is stored in mixed case.
  const std::vector<std::string> users = {"", "SYSOP", "JANE SMITH", "BOB JONES", "MARY O'HARA",
                                          "John Doe", "R2D2"};

  const std::vector<std::pair<std::string, std::string>> files = {
      {c + "/bbs/status.dat", StatusRecordBytes(status)},
      {c + "/bbs/data/USER.LST", UserListBytes(users)},
      {c + "/bbs/data/fboards.dat", AreaListBytes(DemoAreas())},
      {c + "/bbs/data/uploads.dir", ListingBytes(UploadsListing())},
      {c + "/files/utils/UTILS.DIR", ListingBytes(UtilsListing())},
      {c + "/bbs/work/Games.dir", ListingBytes(GamesListing())},
      {c + "/files/text/text.dir", ListingBytes(TextListing())},
      {c + "/bbs/private.dir", ListingBytes(PrivateListing())},
      {c + "/bbs/sysop.dir", ListingBytes({{"SECRET.TXT", "Never listed: the area is skipped", 1, "JOHN DOE"}})},
  };
  for (const auto& [path, bytes] : files) {
    if (!WriteHostFile(path, bytes)) {
      std::fprintf(stderr, "make_demo_bbs: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
