// Glyphs in the locale's encoding, worked out with wcrtomb under a locale
// object of their own (uselocale), so the program's global locale is not
// touched.

#include "platform/terminal_text.h"

#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

#include <climits>
#include <cstring>

#include "text/cp437.h"

namespace {

// Whether bytes from the locale may be written to a terminal as they are:
// no C0 or C1 control, no DEL.
bool PrintableBytes(const char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x20 || (b >= 0x7F && b < 0xA0)) return false;
  }
  return n > 0;
}

}  // namespace

char AsciiStandIn(uint8_t glyph) {
  if (glyph == 0) return ' ';
  if (glyph >= 32 && glyph < 127) return static_cast<char>(glyph);
  const char32_t c = Cp437ToUnicode(glyph);
  switch (c) {
    case U'─': return '-';
    case U'═': return '=';
    case U'│': case U'║': return '|';
    case U'░': case U'▒': case U'▓': case U'█': case U'▄': case U'▌': case U'▐': case U'▀': case U'■':
      return '#';
    case U'\u00A0': return ' ';
    default: break;
  }
  if (c >= 0x2500 && c <= 0x257F) return '+';  // the corners, tees and crossings
  return '?';
}

GlyphEncoding GlyphsForLocale(const char* locale_name) {
  GlyphEncoding out;
  locale_t locale = newlocale(LC_CTYPE_MASK, locale_name, static_cast<locale_t>(0));
  locale_t previous = static_cast<locale_t>(0);
  if (locale != static_cast<locale_t>(0)) previous = uselocale(locale);
  out.utf8 = locale != static_cast<locale_t>(0) && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int byte = 0; byte < 256; ++byte) {
    uint8_t glyph = static_cast<uint8_t>(byte);
    if (out.utf8) {
      out.text[byte] = Cp437ToUtf8(glyph);  // byte 0 is a blank
      out.exact[byte] = true;
      continue;
    }
    char buffer[MB_LEN_MAX + 1];
    mbstate_t state = {};
    size_t n = locale != static_cast<locale_t>(0)
                   ? wcrtomb(buffer, static_cast<wchar_t>(Cp437ToUnicode(glyph)), &state)
                   : static_cast<size_t>(-1);
    if (glyph != 0 && n != static_cast<size_t>(-1) && PrintableBytes(buffer, n)) {
      out.text[byte].assign(buffer, n);
      out.exact[byte] = true;
    } else {
      out.text[byte] = std::string(1, AsciiStandIn(glyph));
      out.exact[byte] = glyph == 0 || (glyph >= 32 && glyph < 127);
    }
  }
  if (locale != static_cast<locale_t>(0)) {
    uselocale(previous);
    freelocale(locale);
  }
  return out;
}

const GlyphEncoding& TerminalGlyphs() {
  static const GlyphEncoding glyphs = GlyphsForLocale("");
  return glyphs;
}

void AppendGlyphsIn(std::string& out, std::string_view cp437, const GlyphEncoding& encoding) {
  for (unsigned char byte : cp437) out += encoding.text[byte];
}
