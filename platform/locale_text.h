#pragma once
// Text typed on the command line, from the locale's encoding to UTF-8.

#include <string>

// Converts `text` from the encoding of the user's locale (LC_CTYPE) to
// UTF-8. A UTF-8 or ASCII locale takes the bytes as UTF-8. Returns false
// when the text is not valid in that encoding.
bool LocaleTextToUtf8(const std::string& text, std::string* utf8);
