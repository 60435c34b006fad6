#include "xferstat/host_text.h"

#include "text/cp437.h"

void AppendHostText(std::string& out, std::string_view bytes) {
  // Runs of printable ASCII are appended whole; each other byte is its glyph.
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = at;
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x20 &&
           static_cast<unsigned char>(bytes[end]) < 0x7F)
      ++end;
    out.append(bytes.data() + at, end - at);
    if (end == bytes.size()) break;
    AppendCp437AsUtf8(out, static_cast<uint8_t>(bytes[end]));
    at = end + 1;
  }
}

std::string HostText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendHostText(out, bytes);
  return out;
}
