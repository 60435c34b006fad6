#pragma once
// A small BBS for terminal tests: drive C: is <root>/c, STATUS.DAT in
// C:\BBS, USER.LST (SYSOP, JOHN DOE) and FBOARDS.DAT in C:\BBS\DATA, one
// area "Uploads" whose listing holds one upload of JOHN DOE's. The program
// runs in <root>, where the report is written.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/terminal/terminal_session.h"
#include "tools/fixture_writer.h"

struct SmallBbs {
  std::string root = MakeTempDir();

  explicit SmallBbs(const std::string& area_title = "Uploads") {
    StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
    WriteHostFile(root + "/c/BBS/STATUS.DAT", StatusRecordBytes(status));
    WriteHostFile(root + "/c/BBS/DATA/USER.LST", UserListBytes({"", "SYSOP", "JOHN DOE"}));
    WriteHostFile(root + "/c/BBS/DATA/FBOARDS.DAT", AreaListBytes({{area_title, "UPLOADS", "C:\\FILES\\"}}));
    WriteHostFile(Listing(), ListingBytes({{"README.TXT", "Read me first", 2, "JOHN DOE"}}));
  }
  ~SmallBbs() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  SmallBbs(const SmallBbs&) = delete;
  SmallBbs& operator=(const SmallBbs&) = delete;

  std::string Listing() const { return root + "/c/FILES/UPLOADS.DIR"; }
  std::string Report() const { return ReadHostFile(root + "/XFERBY.TXT"); }

  bool Start(TerminalSession& t, std::vector<std::pair<std::string, std::string>> env = {}) {
    env.emplace_back("XFERBY_DRIVE_C", root + "/c");
    env.emplace_back("XFERBY_NO_DELAY", "1");
    return t.Start(XferbyBinary(), {"C:\\BBS"}, env, root);
  }
};
