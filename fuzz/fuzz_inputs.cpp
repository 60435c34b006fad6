/*
 * Packs fuzz inputs into bytes and unpacks the parts that need shared code. The builders put
 * control bytes and fixed-width numbers first and leave the last text without a length, so it runs
 * to the end of the input. Builder and reader must change together, or existing inputs take on
 * another meaning.
 */
#include "fuzz/fuzz_inputs.h"

#include <algorithm>

#include "fuzz/fuzz_harness.h"

namespace {

// Low byte first: 0x01020304 is appended as 04 03 02 01.
void AppendWord32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

std::string StatusInput(uint8_t control, const std::string& status_bytes) {
  return std::string(1, static_cast<char>(control)) + status_bytes;
}

std::string TextHelpersInput(uint8_t width, uint8_t flags, int32_t number, const std::string& text) {
  std::string out;
  out += static_cast<char>(width);
  out += static_cast<char>(flags);
  AppendWord32(out, static_cast<uint32_t>(number));
  return out + text;
}

// A line feed inside `drive_dir` would end the directory early and move its tail into the name.
std::string DosPathInput(uint32_t drive_mask, const std::string& drive_dir, const std::string& dos_name) {
  std::string out;
  AppendWord32(out, drive_mask);
  return out + drive_dir + "\n" + dos_name;
}

std::string ListingScanInput(uint8_t control, int16_t width, int16_t indent, const std::string& uploader,
                             const std::string& heading, const std::string& description,
                             const std::string& listing) {
  std::string out(1, static_cast<char>(control));
  for (int16_t value : {width, indent}) {
    // The unsigned cast keeps the bit pattern of a negative value: -2 becomes FE FF.
    out += static_cast<char>(static_cast<uint16_t>(value) & 0xFF);
    out += static_cast<char>(static_cast<uint16_t>(value) >> 8);
  }
  for (const std::string* text : {&uploader, &heading, &description}) {
    // One length byte counts to 255, so longer text is cut to keep the length and the bytes in
    // step.
    std::string cut = text->substr(0, 255);
    out += static_cast<char>(cut.size());
    out += cut;
  }
  return out + listing;
}

std::string AreaWalkInput(uint8_t control, const std::string& uploader, const std::string& area_list,
                          const std::vector<std::string>& listings) {
  std::string out = std::string(1, static_cast<char>(control)) + uploader + kPieceSeparator + area_list;
  for (const std::string& listing : listings) out += kPieceSeparator + listing;
  return out;
}

uint32_t ReadInputWord32(const std::string& data, size_t offset) {
  uint32_t value = 0;
  // The inner cast stops bytes from 0x80 up from sign-extending over the higher ones. Bytes past
  // the end count as zero, so 34 12 alone reads as 0x1234.
  for (size_t i = 0; i < 4; ++i)
    if (offset + i < data.size()) value |= static_cast<uint32_t>(static_cast<uint8_t>(data[offset + i])) << (8 * i);
  return value;
}

bool ReadAreaWalkInput(const uint8_t* data, size_t size, AreaWalkPieces* out) {
  std::vector<std::string> pieces =
      SplitInput(std::string(reinterpret_cast<const char*>(data), size), kPieceSeparator);
  // An empty first piece has no control byte to take.
  if (pieces.size() < 2 || pieces[0].empty()) return false;
  out->control = static_cast<uint8_t>(pieces[0][0]);
  out->uploader = pieces[0].substr(1);
  out->area_list = pieces[1];
  // With seven pieces the end is min(7, 6), so pieces 2 to 5 are kept and the last is dropped.
  out->listings.assign(pieces.begin() + 2,
                       pieces.begin() + static_cast<long>(std::min(pieces.size(), kMaxListings + 2)));
  return true;
}
