// Writes the starting corpus of every fuzz target, built with the fixture
// writer: sound host records first, then the damaged ones the host or a
// bad disk may leave. Usage: write_fuzz_seeds CORPUS_DIR

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/fuzz_inputs.h"
#include "tools/fixture_writer.h"

namespace {

// The name is borrowed, not owned, and copying a Seed copies only the pointer. It must point at a
// literal or at storage that outlives the seed.
struct Seed {
  const char* name;
  std::string bytes;
};

// Stops at the first file that cannot be written and leaves those already written in place.
bool WriteSeeds(const std::string& root, const char* target, const std::vector<Seed>& seeds) {
  for (const Seed& seed : seeds) {
    // The target is the directory below the root, so the first status seed goes to
    // CORPUS_DIR/status_fuzzer/seed-sound.
    std::string path = root + "/" + target + "/seed-" + seed.name;
    if (!WriteHostFile(path, seed.bytes)) {
      std::fprintf(stderr, "write_fuzz_seeds: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

// Returned by value, so StatusSeeds can alter one copy without touching the sound record.
StatusFixture SoundStatus() {
  StatusFixture s;
  s.base_path = "C:\\BBS\\";
  s.fallback_path = "C:\\BBS\\";
  s.data_path = "C:\\BBS\\DATA\\";
  s.check_data_path = 1;
  return s;
}

std::vector<Seed> StatusSeeds() {
  std::string sound = StatusRecordBytes(SoundStatus());
  StatusFixture unchecked = SoundStatus();
  unchecked.check_data_path = 0;
  // There is no closing backslash on purpose of the join: path and file name are put together as
  // they stand, which gives D:\DATAUSER.LST.
  unchecked.data_path = "D:\\DATA";
  // Only the length bytes change; the path characters behind them stay as in the sound record.
  std::string long_lengths = sound;
  long_lengths[0] = static_cast<char>(255);    // BasePath runs into the bytes after it
  long_lengths[762] = static_cast<char>(255);  // FallbackPath
  long_lengths[814] = static_cast<char>(255);  // DataPath
  std::string tail = sound;
  tail[6253 - 256] = static_cast<char>(255);
  // The first argument becomes the control byte, whose low two bits pick the directory. A record
  // one byte short must be refused, while one byte over must load, with the extra byte ignored.
  return {
      {"sound", StatusInput(0, sound)},
      {"unchecked", StatusInput(0, StatusRecordBytes(unchecked))},
      {"dir-with-backslash", StatusInput(1, sound)},
      {"long-dir", StatusInput(2, sound)},
      {"missing", StatusInput(kStatusMissing, "")},
      {"empty", StatusInput(0, "")},
      {"one-short", StatusInput(0, sound.substr(0, sound.size() - 1))},
      {"one-over", StatusInput(0, sound + "X")},
      {"length-bytes-255", StatusInput(0, long_lengths)},
      {"all-zero", StatusInput(0, std::string(kStatusRecordSize, '\0'))},
      {"all-ff", StatusInput(0, std::string(kStatusRecordSize, '\xFF'))},
  };
}

std::vector<Seed> TextHelperSeeds() {
  // The arguments are width, side, number and text. "nines" has eleven digits, beyond the nine
  // whose value is compared. "code-last" puts the code byte in the 39th place, so the cut at 39
  // drops its second character.
  return {
      {"number", TextHelpersInput(7, 1, 123, "123")},
      {"blanks-number", TextHelpersInput(10, 1, -42, "  56")},
      {"trailing-junk", TextHelpersInput(77, 0, 0, "12x")},
      {"hex", TextHelpersInput(0, 0, 31, "$1F")},
      {"overflow", TextHelpersInput(0, 0, 2147483647, "-2147483648")},
      {"nines", TextHelpersInput(0, 0, -2147483647, "99999999999")},
      {"sign-alone", TextHelpersInput(3, 0, 0, "-")},
      {"empty", TextHelpersInput(77, 0, 0, "")},
      {"colour-title", TextHelpersInput(77, 0, 0, "\x03" "1Games \x03" "4and\x03\x03 more")},
      {"code-last", TextHelpersInput(77, 0, 0, std::string(38, 'A') + "\x03" "B")},
      {"long-title", TextHelpersInput(77, 0, 0, std::string(50, 'T'))},
      {"handle", TextHelpersInput(36, 0, 1, "JOHN O'HARA-SMITH")},
      {"blanks", TextHelpersInput(56, 1, 20, "   a  b   ")},
  };
}

std::vector<Seed> DosPathSeeds() {
  // Bit 0 stands for drive A, so C and D set bits 2 and 3, making 12. The shifts bind before the
  // or.
  const uint32_t c_and_d = 1u << ('C' - 'A') | 1u << ('D' - 'A');
  // Z is not in the mask, which makes it the unknown drive. The seeds with mask 0 name no drive
  // letter at all.
  return {
      {"drive", DosPathInput(c_and_d, "/srv/bbs", "C:\\BBS\\STATUS.DAT")},
      {"lower-drive", DosPathInput(c_and_d, "/srv/bbs/", "d:/data//FBOARDS.DAT")},
      {"unknown-drive", DosPathInput(c_and_d, "/srv/bbs", "Z:\\FILES\\UPLOAD.DIR")},
      {"empty-drive-dir", DosPathInput(c_and_d, "", "C:UPLOAD.DIR")},
      {"absolute", DosPathInput(0, "", "\\BBS\\FILES\\\\UPLOAD.DIR")},
      {"relative", DosPathInput(0, "", "FILES\\UPLOAD.DIR")},
      {"climbing", DosPathInput(c_and_d, "/srv/bbs", "C:..\\..\\ETC\\.\\PASSWD")},
      {"separators-only", DosPathInput(0, "", "\\/\\/")},
  };
}

// One uploader's entry stands beside another's and two near matches of the handle, one in lower
// case and one with a trailing blank, so that comparing handles is put to work.
std::vector<EntryFixture> SoundEntries() {
  EntryFixture mine{"UPLOAD.ZIP", "A 70-character text with blanks at ten, thirty and so on to wrap it", 8,
                    "JOHN DOE"};
  EntryFixture lower{"GAME.ARJ", "  lots   of   blanks  ", 0, "john doe"};
  EntryFixture other{"OTHER.TXT", "Not his", 65535, "JANE ROE"};
  EntryFixture trailing{"T.ZIP", "Trailing blank in the handle", 1, "JOHN DOE "};
  // The order differs from the declarations: the other uploader's entry stands between the two
  // spellings of the same handle.
  return {mine, other, lower, trailing};
}

std::string DamagedListing() {
  EntryFixture long_lengths{"NAME.EXT", "desc", 65535, "JOHN DOE"};
  // The lengths are set apart from the strings, so they can disagree: "desc" has four characters
  // while its length says 255.
  long_lengths.name_length = 255;
  long_lengths.description_length = 255;
  long_lengths.uploader_length = 255;
  EntryFixture full_rooms{std::string(12, 'N'), std::string(81, 'D'), 1, std::string(49, 'U')};
  EntryFixture zero_lengths{"", "", 0, ""};
  // All three entries share one listing, so a reader has to get past the damaged lengths to reach
  // the entries after them.
  return ListingBytes({long_lengths, full_rooms, zero_lengths});
}

std::vector<Seed> ListingScanSeeds() {
  std::string sound = ListingBytes(SoundEntries());
  const char* heading = "Group #2 Area #3 Games";
  // The string has 80 characters and the first seed takes 70 of them. Its blanks then fall at
  // places 10, 40, 60 and 70, so at width 56 the last one that fits is at 40.
  const std::string seventy = "123456789 12345678901234567890123456789 1234567890123456789 123456789 1234567890";
  // The wrapping seeds from "no-blank" on carry an empty listing, so the text alone matters. They
  // place the blank around the width of 56: none in 60 characters, one at place 2, one at place 57
  // just past it. Zero, negative and very large widths follow.
  return {
      {"sound", ListingScanInput(0, 56, 20, "JOHN DOE", heading, seventy.substr(0, 70), sound)},
      {"missing", ListingScanInput(kListingMissing, 56, 20, "JOHN DOE", heading, "", sound)},
      {"long-path", ListingScanInput(kListingLongPath, 56, 20, "JOHN DOE", heading, "", sound)},
      {"empty", ListingScanInput(0, 56, 20, "JOHN DOE", "", "", "")},
      {"part-record", ListingScanInput(0, 56, 20, "JOHN DOE", heading, "", sound.substr(0, 300))},
      {"damaged-lengths", ListingScanInput(0, 56, 20, "JOHN DOE", heading, "", DamagedListing())},
      {"all-zero", ListingScanInput(0, 56, 20, "", heading, "", std::string(2 * kDirEntrySize, '\0'))},
      {"all-ff", ListingScanInput(0, 56, 20, "JOHN DOE", heading, "", std::string(2 * kDirEntrySize, '\xFF'))},
      {"no-blank", ListingScanInput(0, 56, 20, "JOHN DOE", heading, std::string(60, 'W'), "")},
      {"blank-at-two", ListingScanInput(0, 56, 20, "JOHN DOE", heading, "A " + std::string(55, 'B'), "")},
      {"blank-after-width", ListingScanInput(0, 56, 0, "JOHN DOE", heading,
                                             std::string(56, 'C') + " " + std::string(3, 'D'), "")},
      {"cut-at-78", ListingScanInput(0, 56, -3, "JOHN DOE", heading, std::string(90, 'E'), "")},
      {"width-zero", ListingScanInput(0, 0, 20, "JOHN DOE", heading, "two words", "")},
      {"width-negative", ListingScanInput(0, -7, 20, "JOHN DOE", heading, "two words", "")},
      {"width-wide", ListingScanInput(0, 300, 200, "JOHN DOE", heading, std::string(78, 'F'), "")},
  };
}

std::vector<Seed> AreaWalkSeeds() {
  // The title carries two colour codes, each a code byte and a digit. The literals are split after
  // the code byte because a hexadecimal escape would otherwise swallow the digit.
  AreaFixture plain{"\x03" "1Uploads \x03" "2new", "UPLOADS", "C:\\FILES\\", 0, 0};
  AreaFixture skipped{"Skipped", "SKIP", "C:\\FILES\\", 0x01, 0};
  AreaFixture data{"In the data directory", "@DATA", "IGNORED\\", 0x03, 2};
  AreaFixture fallback{"Fallback", "`ALT", "", 0x81, 3};
  AreaFixture base{"Base", "+BASE", "", 0x02, 0};
  AreaFixture missing{"No listing", "NONE", "C:\\NOWHERE\\", 0, 4};
  std::string areas = AreaListBytes({plain, skipped, data, fallback, base, missing});
  std::string sound = ListingBytes(SoundEntries());
  // The xferstat target hands these out by position, one for each new .DIR name as it is opened,
  // so their order counts and they are not tied to area names. Once they run out, further names
  // stay absent.
  std::vector<std::string> listings = {sound, sound, "", DamagedListing()};

  // Enough large entries of one uploader that the byte total passes 2^31.
  std::vector<EntryFixture> many(300, EntryFixture{"BIG.ZIP", "big", 65535, "JOHN DOE"});
  // The parentheses ask for a count of equal bytes; braces would pick the initializer-list
  // constructor instead.
  std::string all_ff_area(kAreaRecordSize, '\xFF');
  std::string all_zero_area(kAreaRecordSize, '\0');
  // Dropping the last byte of the area list leaves its final record incomplete while the ones
  // before it stay whole. An empty list of listings is different from a listing that is empty.
  return {
      {"sound", AreaWalkInput(0, "JOHN DOE", areas, listings)},
      {"checked-data-path", AreaWalkInput(kWalkCheckDataPath, "JOHN DOE", areas, listings)},
      {"area-list-missing", AreaWalkInput(kWalkAreaListMissing, "JOHN DOE", areas, listings)},
      {"empty-area-list", AreaWalkInput(0, "JOHN DOE", "", {})},
      {"area-list-one-short", AreaWalkInput(0, "JOHN DOE", areas.substr(0, areas.size() - 1), listings)},
      {"listing-part-record", AreaWalkInput(0, "JOHN DOE", areas, {sound.substr(0, 300)})},
      {"all-ff-area", AreaWalkInput(0, "JOHN DOE", all_ff_area + all_ff_area, {sound})},
      {"all-zero-area", AreaWalkInput(0, "", all_zero_area, {std::string(kDirEntrySize, '\0')})},
      {"big-totals", AreaWalkInput(0, "JOHN DOE", AreaListBytes({plain}), {ListingBytes(many)})},
  };
}

// xferstat's target reads the same pieces; its control byte also picks
// the view (bits 2-3), --include-skipped (bit 4) and whether the name is
// an uploader (bit 5) or a pattern (bit 6). Each walk seed in each view.
std::vector<Seed> XferstatSeeds() {
  // Growing a deque at the end leaves its elements where they are, so earlier c_str() pointers
  // stay valid; a vector could move the strings. It is static because the seeds are used after
  // this function returns.
  static std::deque<std::string> names;  // Seed holds a pointer to its name
  std::vector<Seed> seeds;
  for (const Seed& walk : AreaWalkSeeds()) {
    // The view takes two bits, so 0 to 3 covers each value. The nine walk seeds become 36.
    for (int view = 0; view < 4; ++view) {
      Seed seed = walk;
      names.push_back(std::string(walk.name) + "-view" + std::to_string(view));
      seed.name = names.back().c_str();
      uint8_t control = static_cast<uint8_t>(seed.bytes[0]);
      // The walk's own bits are kept, since bits are only added. View 0 adds 0x20, view 1 adds
      // 0x04, view 2 adds 0x28 and view 3 adds 0x5C. So views 0 and 2 filter by uploader, view 1
      // has no filter, and view 3 uses a pattern and includes skipped areas.
      control = static_cast<uint8_t>(control | view << 2 | (view % 2 == 0 ? 0x20 : 0) | (view == 3 ? 0x50 : 0));
      // The control byte comes first in the input, so replacing byte 0 leaves the other pieces as
      // they were.
      seed.bytes[0] = static_cast<char>(control);
      seeds.push_back(seed);
    }
  }
  return seeds;
}

}  // namespace

// Exits with 0 when all seeds are written, 1 when a write fails and 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_fuzz_seeds CORPUS_DIR\n");
    return 2;
  }
  std::string root = argv[1];
  // Evaluation stops at the first failure, so the seeds of later targets are neither built nor
  // written.
  bool ok = WriteSeeds(root, "status_fuzzer", StatusSeeds()) &&
            WriteSeeds(root, "text_helpers_fuzzer", TextHelperSeeds()) &&
            WriteSeeds(root, "dos_path_fuzzer", DosPathSeeds()) &&
            WriteSeeds(root, "listing_scan_fuzzer", ListingScanSeeds()) &&
            WriteSeeds(root, "area_walk_fuzzer", AreaWalkSeeds()) &&
            WriteSeeds(root, "xferstat_fuzzer", XferstatSeeds());
  return ok ? 0 : 1;
}
