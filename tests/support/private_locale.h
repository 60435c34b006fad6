#pragma once
// A Latin-1 locale for tests, built once per process with localedef into a
// private directory (the machine need not have it generated).

#include <string>

// The directory to put in LOCPATH, "" when localedef failed.
const std::string& PrivateLocaleDir();
// The locale's name for setlocale and LANG, with LOCPATH set to
// PrivateLocaleDir() in this process; "" when it could not be built.
std::string PrivateLatin1Locale();
