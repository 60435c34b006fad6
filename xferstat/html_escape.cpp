#include "xferstat/html_escape.h"

#include <cstdint>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 sequence at the start of `s`, 0 if it is not
// one (overlong forms, surrogates and values above U+10FFFF are not).
size_t ValidSequenceLength(std::string_view s, char32_t* code_point) {
  const auto b0 = static_cast<uint8_t>(s[0]);
  size_t length;
  char32_t value;
  char32_t minimum;
  if (b0 < 0x80) {
    *code_point = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2, value = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, value = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, value = b0 & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code_point = value;
  return length;
}

bool IsUnwantedControl(char32_t c) {
  if (c == '\t' || c == '\n' || c == '\r') return false;
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

void AppendEscapedHtml(std::string& out, std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    const size_t length = ValidSequenceLength(utf8.substr(i), &c);
    if (length == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (IsUnwantedControl(c))
          out += kReplacement;
        else
          out.append(utf8.substr(i, length));
    }
    i += length;
  }
}

std::string EscapeHtml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscapedHtml(out, utf8);
  return out;
}
