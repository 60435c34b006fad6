#include "xferstat/argument_text.h"

#include "platform/cp437.h"
#include "platform/locale_text.h"

namespace {

// One code point from `s` at `*i`; false for a malformed sequence.
bool NextCodePoint(const std::string& s, size_t* i, char32_t* c) {
  unsigned char b = static_cast<unsigned char>(s[*i]);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return false;
  char32_t value = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    if (*i + static_cast<size_t>(k) >= s.size()) return false;
    unsigned char n = static_cast<unsigned char>(s[*i + static_cast<size_t>(k)]);
    if ((n & 0xC0) != 0x80) return false;
    value = value << 6 | (n & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (value < kLeast[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *i += static_cast<size_t>(extra) + 1;
  *c = value;
  return true;
}

}  // namespace

bool Utf8ToCp437(const std::string& utf8, Text* cp437) {
  Text out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    uint8_t byte = 0;
    if (!NextCodePoint(utf8, &i, &c) || !UnicodeToCp437(c, &byte)) return false;
    out += static_cast<char>(byte);
  }
  *cp437 = out;
  return true;
}

bool ArgumentToCp437(const std::string& argument, Text* cp437) {
  std::string utf8;
  return LocaleTextToUtf8(argument, &utf8) && Utf8ToCp437(utf8, cp437);
}
