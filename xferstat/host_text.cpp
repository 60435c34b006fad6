#include "xferstat/host_text.h"

#include "text/cp437.h"

void AppendHostText(std::string& out, std::string_view bytes) {
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      continue;
    }
    AppendCp437AsUtf8(out, b);
  }
}

std::string HostText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendHostText(out, bytes);
  return out;
}
