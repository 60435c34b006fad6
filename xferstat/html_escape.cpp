/*
 * Escapes text for a web page by two routes that share one set of rules. UTF-8 text is decoded a
 * sequence at a time and copied, replaced or written as a reference. Host text goes through a
 * table of 256 entries, filled by sending every byte's glyph through that same escaper, so a
 * change to the rules reaches both routes.
 */
#include "xferstat/html_escape.h"

#include <array>

#include "text/cp437.h"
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
      // Skips one byte, whatever the form, so decoding resumes right behind it and a good
      // character after a broken lead byte survives.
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

namespace {

// Per byte, what it becomes; empty for a plain character copied as it is.
struct HostTextForms {
  std::array<std::string, 256> forms;
  HostTextForms() {
    for (int b = 0; b < 256; ++b) {
      std::string glyph;
      if (b >= 0x20 && b < 0x7F)
        glyph = std::string(1, static_cast<char>(b));
      else
        AppendCp437AsUtf8(glyph, static_cast<uint8_t>(b));
      std::string escaped;
      AppendEscapedHtml(escaped, glyph);
      // A one-byte result that differs from the byte itself is stored too, since an empty entry
      // means "copy the byte".
      if (escaped.size() != 1 || escaped[0] != static_cast<char>(b)) forms[static_cast<size_t>(b)] = escaped;
    }
  }
};

}  // namespace

void AppendEscapedHostText(std::string& out, std::string_view cp437) {
  static const HostTextForms table;
  // Start of the run not yet copied. For "a<b" the loop copies "a" and the reference and sets this
  // to 2; the append after the loop adds "b".
  size_t plain = 0;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const std::string& form = table.forms[static_cast<unsigned char>(cp437[i])];
    if (form.empty()) continue;
    out.append(cp437.data() + plain, i - plain);
    out += form;
    plain = i + 1;
  }
  out.append(cp437.data() + plain, cp437.size() - plain);
}
