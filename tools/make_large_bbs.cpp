// make_large_bbs DIR [AREAS ENTRIES_PER_AREA [lower]]
//
// Writes a generated host under DIR for the benchmark: drive C: is DIR/c,
// STATUS.DAT and FBOARDS.DAT in C:\BBS\, one listing per area in C:\FILES\.
// By default 500 areas of 2,000 entries (1,000,000 entries, 147 MB of
// listings). With `lower`, every name on disk is in lower case
// (c/files/area0001.dir), as on a host copied over with lower-cased names,
// while FBOARDS.DAT names them in upper case as before. One entry in a hundred is by Sam Spade, the uploader the
// benchmark searches for (typed as SAM SPADE). One entry in 250 has the
// same name in each area of a pair (areas 0 and 1, 2 and 3, ...), as a file
// uploaded to two areas, so the host has duplicates. The content is the
// same on every run. A stamp file written last records what DIR holds, so a second
// call with the same counts leaves the files alone.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fixture_writer.h"

namespace {

constexpr int kAreasPerGroup = 50;
constexpr int kMatchEvery = 100;  // one entry in a hundred is the searched uploader's
constexpr int kRepeatEvery = 250;  // one entry in 250 shares its name with the other area of its pair

const char* const kSearchedUploader = "Sam Spade";

// Other uploaders, some close to the searched one so the comparison has to
// look at every byte.
const char* const kOtherUploaders[] = {
    "Sam Spader",    "Sam Spade ",   "sam spad",     "Ada Kestrel",  "Bo Lindqvist",
    "Cora Mbeki",    "Dev Anand",    "Eli Morrow",   "Fay Tanaka",   "Gus Ortega",
    "Hal Pruitt",    "Ivy Castell",  "Jon Achebe",   "Kit Varga",    "Lou Brennan",
    "Mei Hollis",    "Ned Okafor",   "Ola Sorensen", "Sysop",        "The Modem Man",
};
constexpr int kOtherUploaderCount = sizeof kOtherUploaders / sizeof kOtherUploaders[0];

const char* const kWords[] = {
    "utility", "archive", "for",   "DOS",     "the",    "new",   "version", "of",
    "door",    "game",    "ANSI",  "screens", "editor", "with",  "source",  "text",
    "BBS",     "files",   "fast",  "small",   "update", "patch", "list",    "modem",
};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

const char* const kExtensions[] = {".ZIP", ".ARJ", ".LZH", ".TXT", ".EXE", ".GIF"};

// A fixed pseudo-random sequence, so every run writes the same bytes.
struct Sequence {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

std::string Number(int value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
  return buffer;
}

// 10 to 81 characters of words: about a third are longer than the 56 that
// fit on one report line, so the wrapped path is exercised too.
std::string Description(Sequence& seq) {
  size_t want = 10 + seq.Below(72);
  std::string text;
  while (text.size() < want) {
    if (!text.empty()) text += ' ';
    text += kWords[seq.Below(kWordCount)];
  }
  return text.substr(0, want);
}

std::string ListingBytes(int area, int entries, Sequence& seq) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(entries) * kDirEntrySize);
  for (int i = 0; i < entries; ++i) {
    EntryFixture entry;
    entry.file_name = Number(area, 3) + Number(i, 4);
    entry.file_name.insert(0, 1, 'F');
    entry.file_name += kExtensions[seq.Below(6)];
    if (i % kRepeatEvery == kRepeatEvery / 2) entry.file_name = "F" + Number(area & ~1, 3) + Number(i, 4) + ".ZIP";
    entry.description = Description(seq);
    entry.blocks = static_cast<uint16_t>(1 + seq.Below(65535));
    entry.uploader = (i % kMatchEvery == kMatchEvery / 3) ? kSearchedUploader
                                                          : kOtherUploaders[seq.Below(kOtherUploaderCount)];
    entry.filler = static_cast<uint8_t>(seq.Below(256));
    bytes += DirEntryBytes(entry);
  }
  return bytes;
}

std::string ListingName(int area) { return "AREA" + Number(area, 4); }

std::string AreaListBytes(int areas) {
  std::string bytes;
  for (int a = 0; a < areas; ++a) {
    AreaFixture area;
    // Every fifth title carries the host's colour codes (byte 3 and a colour).
    area.title = (a % 5 == 0 ? std::string("\x03\x0e") : std::string()) + "Uploads Area " +
                 Number(a + 1, 4) + " - Sysop Utilities";
    area.listing_name = ListingName(a);
    area.listing_dir = "C:\\FILES\\";
    area.flags = 0;  // every area is scanned
    area.group_code = static_cast<uint8_t>((a / kAreasPerGroup) << 1);
    bytes += AreaRecordBytes(area);
  }
  return bytes;
}

std::string StampText(int areas, int entries, bool lower) {
  // "names 2": the hosts with repeated names; an older host is written anew.
  return "areas " + std::to_string(areas) + " entries " + std::to_string(entries) + (lower ? " lower" : "") +
         " names 2\n";
}

std::string OnDisk(std::string name, bool lower) {
  if (lower)
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name;
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ParseCount(const char* text, int* value) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 100000) return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

constexpr const char* kUsage =
    "usage: make_large_bbs DIR [AREAS ENTRIES_PER_AREA [lower]]\n"
    "Writes a generated host under DIR (drive C: is DIR/c; STATUS.DAT and\n"
    "FBOARDS.DAT in C:\\BBS\\, listings in C:\\FILES\\): by default 500 areas of\n"
    "2000 entries. One entry in 100 is by Sam Spade; one in 250 has its name\n"
    "twice, in each area of a pair. With `lower`, the names on disk are in\n"
    "lower case. A second call with the same counts leaves DIR alone.\n";

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  int areas = 500;
  int entries = 2000;
  const bool lower = argc == 5 && std::string(argv[4]) == "lower";
  // A DIR that looks like an option is a mistyped option, not a host to write.
  if ((argc != 2 && argc != 4 && !lower) || argv[1][0] == '-' ||
      (argc >= 4 && (!ParseCount(argv[2], &areas) || !ParseCount(argv[3], &entries)))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const std::string stamp_path = dir + "/generated.stamp";
  const std::string stamp = StampText(areas, entries, lower);
  if (ReadSmallFile(stamp_path) == stamp) {
    std::printf("%s: up to date (%d areas x %d entries)\n", dir.c_str(), areas, entries);
    return 0;
  }
  std::remove(stamp_path.c_str());

  StatusFixture status;
  status.base_path = "C:\\BBS\\";
  status.fallback_path = "C:\\BBS\\";
  status.data_path = "C:\\BBS\\";
  // A host written before with the other case would leave a second copy.
  std::error_code ignored;
  for (const char* old : {"/c/BBS", "/c/FILES", "/c/bbs", "/c/files"}) std::filesystem::remove_all(dir + old, ignored);
  const std::string bbs = dir + "/c/" + OnDisk("BBS/", lower);
  bool ok = WriteHostFile(bbs + OnDisk("STATUS.DAT", lower), StatusRecordBytes(status)) &&
            WriteHostFile(bbs + OnDisk("FBOARDS.DAT", lower), AreaListBytes(areas));
  Sequence seq{12345};
  for (int a = 0; ok && a < areas; ++a)
    ok = WriteHostFile(dir + "/c/" + OnDisk("FILES/" + ListingName(a) + ".DIR", lower), ListingBytes(a, entries, seq));
  ok = ok && WriteHostFile(stamp_path, stamp);
  if (!ok) {
    std::fprintf(stderr, "make_large_bbs: cannot write under %s\n", dir.c_str());
    return 1;
  }
  std::printf("%s: wrote %d areas x %d entries (%lld bytes of listings)\n", dir.c_str(), areas,
              entries, static_cast<long long>(areas) * entries * static_cast<long long>(kDirEntrySize));
  return 0;
}
