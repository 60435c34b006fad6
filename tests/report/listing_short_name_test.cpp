// The name a listing goes by in messages: name and extension as DOS splits
// a path.

#include "report/listing_short_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ListingShortName, NameAndExtensionWithoutDirectory) {
  struct Case {
    const char* path;
    const char* short_name;
  };
  const std::vector<Case> cases = {
      {"C:\\FILES\\UPLOADS.DIR", "UPLOADS.DIR"},
      {"UPLOADS.DIR", "UPLOADS.DIR"},
      {"C:UPLOADS.DIR", "UPLOADS.DIR"},            // a drive alone ends the directory too
      {"C:\\A.B\\LIST.DIR", "LIST.DIR"},           // a dot in the directory is not the extension's
      {"C:\\FILES\\VERYLONGNAME.DIR", "VERYLONG.DIR"},  // name cut to 8
      {"C:\\FILES\\NAME.DIRX", "NAME.DIR"},        // extension cut to the dot and 3
      {"C:\\FILES\\A.B.DIR", "A.B.D"},             // the first dot starts the extension
      {"C:\\FILES\\LIST", "LIST"},
      {"C:\\FILES\\", ""},
      {"C:\\FILES\\.DIR", ".DIR"},
      {"/srv/bbs/files/UPLOADS.DIR", "UPLOADS.DIR"},  // a host path's directories end at '/'
      {"/srv/bbs.old/files/.DIR", ".DIR"},
      {"C:\\FILES/SUB\\LIST.DIR", "LIST.DIR"},     // the separators mixed
      {"C:\\FILES\\SUB/LIST.DIR", "LIST.DIR"},
  };
  for (const Case& c : cases) EXPECT_EQ(ListingShortName(c.path), c.short_name) << c.path;
}

}  // namespace
