// Uploaders counted by the field as stored and folded into one key: names
// of 16 bytes and more in several letter cases within and across areas,
// names that differ only far into the field, a full field whose length
// byte says more than its room, and a full field ending in a byte that
// JSON writes as a glyph.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/xferstat/xferstat_host.h"
#include "text/cp437.h"

namespace {

const std::string kOwl = "Sysop Of The Night Owl BBS";                   // 26 bytes: four words
const std::string kOwlOther = "SYSOP OF THE NIGHT OWL BBX";              // differs in its last byte
const std::string kFull = "Forty-nine characters, the whole of the field: A\x82";  // 49
const std::string kFullUpper = "FORTY-NINE CHARACTERS, THE WHOLE OF THE FIELD: A\x82";

// Area 0: the owl in two cases, the other owl, the full name; area 1: the
// owl in a third case, the full name with a length byte of 200.
void AddFormsHost(MemoryFileSystem& fs) {
  AddStatus(fs);
  fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT",
             AreaListBytes({{"One", "ONE", "C:\\ONE\\", 0, 0}, {"Two", "TWO", "C:\\TWO\\", 0, 0}}));
  fs.AddFile("C:\\ONE\\ONE.DIR", ListingBytes({{"A.ZIP", "a", 1, kOwl},
                                               {"B.ZIP", "b", 2, "SYSOP OF THE NIGHT OWL BBS"},
                                               {"C.ZIP", "c", 4, kOwlOther},
                                               {"D.ZIP", "d", 8, kFull}}));
  EntryFixture long_length{"F.ZIP", "f", 32, kFull};
  long_length.uploader_length = 200;
  fs.AddFile("C:\\TWO\\TWO.DIR", ListingBytes({{"E.ZIP", "e", 16, "sysop of the night owl bbs"}, long_length}));
}

std::string RunOnFormsHost(const std::vector<std::string>& args) { return RunQuietOn(AddFormsHost, args); }

TEST(XferstatUploaderForms, TopFoldsEveryStoredFormIntoItsKey) {
  // The same for every uploader and for one named: the walk's two ways of
  // handing on entries.
  for (const std::vector<std::string>& select : {std::vector<std::string>{}, {"-m", "*"}}) {
    std::vector<std::string> args = {"--top", "0", "-f", "csv"};
    args.insert(args.end(), select.begin(), select.end());
    EXPECT_EQ(RunOnFormsHost(args),
              "rank,uploader,files,bytes,areas\r\n"
              "1,SYSOP OF THE NIGHT OWL BBS,3,2432,2\r\n"
              "2,\"" + Cp437StringToUtf8(kFullUpper) + "\",2,5120,2\r\n"
              "3,SYSOP OF THE NIGHT OWL BBX,1,512,1\r\n");
  }
}

TEST(XferstatUploaderForms, AreasCountEachKeyOncePerArea) {
  EXPECT_EQ(RunOnFormsHost({"--areas", "-f", "csv"}),
            "group,area,title,listing,status,entries,files,bytes,uploaders\r\n"
            "0,0,One,C:\\ONE\\ONE.DIR,ok,4,4,1920,3\r\n"
            "0,1,Two,C:\\TWO\\TWO.DIR,ok,2,2,6144,2\r\n");
}

TEST(XferstatUploaderForms, JsonlWritesAFullFieldWhole) {
  std::istringstream lines(RunOnFormsHost({"-f", "jsonl"}));
  std::vector<std::string> uploaders;
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json object = nlohmann::json::parse(line);
    if (object.at("type") == "file") uploaders.push_back(object.at("uploader").get<std::string>());
  }
  EXPECT_EQ(uploaders, (std::vector<std::string>{kOwl, "SYSOP OF THE NIGHT OWL BBS", kOwlOther,
                                                 Cp437StringToUtf8(kFull), "sysop of the night owl bbs",
                                                 Cp437StringToUtf8(kFull)}));
}

}  // namespace
