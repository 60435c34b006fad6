/*
 * Asks the user's locale for its codeset and has iconv convert from it; the bytes pass through
 * unchanged when the codeset is UTF-8 or ASCII, or when iconv cannot convert from it.
 */
#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "platform/locale_text.h"

bool LocaleTextToUtf8(const std::string& text, std::string* utf8) {
  // The program's own locale stays "C"; only the codeset is asked.
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  // A copy, because a later setlocale call may overwrite the string returned here.
  std::string saved = previous ? previous : "C";
  std::setlocale(LC_CTYPE, "");
  std::string codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, saved.c_str());
  if (codeset == "UTF-8" || codeset == "utf8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII") {
    *utf8 = text;
    return true;
  }
  iconv_t cd = iconv_open("UTF-8", codeset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *utf8 = text;
    return true;
  }
  // Four output bytes per input byte plus 4: a 3-byte text gets 16, and the unused tail is cut off
  // below.
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* dst = out.data();
  size_t out_left = out.size();
  size_t r = iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return false;
  out.resize(out.size() - out_left);
  *utf8 = out;
  return true;
}
