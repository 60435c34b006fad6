#include "tests/support/private_locale.h"

#include <cstdlib>
#include <filesystem>

#include "tests/support/process_runner.h"

const std::string& PrivateLocaleDir() {
  static const std::string dir = [] {
    std::string made = MakeTempDir();
    if (made.empty()) return made;
    std::string command = "localedef -i en_US -f ISO-8859-1 '" + made + "/en_US.ISO-8859-1' >/dev/null 2>&1";
    // localedef may warn and exit 1 and still have written the locale.
    [[maybe_unused]] int status = std::system(command.c_str());
    if (!std::filesystem::exists(made + "/en_US.ISO-8859-1/LC_CTYPE")) return std::string();
    return made;  // removed with the other temporary directories at exit
  }();
  return dir;
}

std::string PrivateLatin1Locale() {
  if (PrivateLocaleDir().empty()) return "";
  ::setenv("LOCPATH", PrivateLocaleDir().c_str(), 1);
  return "en_US.ISO-8859-1";
}

// glibc keeps the parsed LOCPATH of a newlocale call for good; under
// LeakSanitizer that would fail the tests that use this locale.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }
