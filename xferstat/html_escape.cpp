#include "xferstat/html_escape.h"

#include "text/utf8_sequence.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsUnwantedControl(char32_t c) {
  if (c == '\t' || c == '\n' || c == '\r') return false;
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

void AppendEscapedHtml(std::string& out, std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Sequence sequence = DecodeUtf8Sequence(utf8.substr(i));
    if (sequence.form != Utf8Form::kValid) {
      out += kReplacement;
      ++i;
      continue;
    }
    const char32_t c = sequence.code_point;
    const size_t length = sequence.length;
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
