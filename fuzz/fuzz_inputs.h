#pragma once
// How each fuzz target reads its input, written once so that the targets
// and the seed writer agree. Control bytes come first, then the bytes that
// stand for a host file or a text.

#include <cstdint>
#include <string>
#include <vector>

// status_fuzzer: one control byte, then the bytes of STATUS.DAT.
//   bits 0-1: the command-line directory (kStatusDirs, 3 wraps to 0)
//   bit 2:    STATUS.DAT is missing
constexpr uint8_t kStatusMissing = 0x04;
inline const char* const kStatusDirs[] = {
    "C:\\BBS",
    "C:\\BBS\\",
    // Long enough that the 79-character cut falls inside the file name.
    "C:\\HOSTS\\NODE-ONE\\A-DIRECTORY-NAME-THAT-GOES-ON\\AND-ON-AND-ON\\UNTIL-THE-CUT\\STATUS",
};
std::string StatusInput(uint8_t control, const std::string& status_bytes);

// text_helpers_fuzzer: a width byte, a flag byte, a 32-bit little-endian
// number, then the text.
std::string TextHelpersInput(uint8_t width, uint8_t flags, int32_t number, const std::string& text);

// dos_path_fuzzer: a 32-bit little-endian mask of the drive letters that
// exist (bit 0 = A), then the drives' directory, a line feed, and the DOS
// name (a name without a line feed uses an empty directory).
std::string DosPathInput(uint32_t drive_mask, const std::string& drive_dir, const std::string& dos_name);

// listing_scan_fuzzer: a control byte, the wrap width and indent (16-bit
// little-endian each), then three texts each behind a length byte (the
// uploader name, the area heading, a description for WrapDescription
// alone), then the bytes of the listing.
//   bit 0: the listing is missing
//   bit 1: the listing path is longer than 79 characters
constexpr uint8_t kListingMissing = 0x01;
constexpr uint8_t kListingLongPath = 0x02;
inline const char* const kListingPaths[] = {
    "C:\\FILES\\UPLOADS.DIR",
    // The cut at 79 falls inside the name: C:\FILES\...\UPLOADS-WITH is opened.
    "C:\\FILES\\A-DIRECTORY-NAME-THAT-GOES-ON-AND-ON-AND-ON-UNTIL-THE-CUT\\UPLOADS-WITH-A-LONG-NAME.DIR",
};
std::string ListingScanInput(uint8_t control, int16_t width, int16_t indent, const std::string& uploader,
                             const std::string& heading, const std::string& description,
                             const std::string& listing);

// area_walk_fuzzer: pieces cut at kPieceSeparator. The first is a control
// byte and the uploader name, the second FBOARDS.DAT, and each further one
// (up to kMaxListings) the listing that the next new .DIR name opened
// gets; .DIR names opened after those are missing.
//   bit 0: STATUS.DAT's CheckDataPath
//   bit 1: FBOARDS.DAT is missing
constexpr uint8_t kWalkCheckDataPath = 0x01;
constexpr uint8_t kWalkAreaListMissing = 0x02;
constexpr size_t kMaxListings = 4;
inline const char kPieceSeparator[] = "\xF7XFERBY\xF7";
std::string AreaWalkInput(uint8_t control, const std::string& uploader, const std::string& area_list,
                          const std::vector<std::string>& listings);
// The pieces of such an input; false when it has too few to be one.
struct AreaWalkPieces {
  uint8_t control = 0;
  std::string uploader;
  std::string area_list;
  std::vector<std::string> listings;  // at most kMaxListings
};
bool ReadAreaWalkInput(const uint8_t* data, size_t size, AreaWalkPieces* pieces);

// Reads the little-endian 32-bit number at `offset` (0 past the end).
uint32_t ReadInputWord32(const std::string& data, size_t offset);
