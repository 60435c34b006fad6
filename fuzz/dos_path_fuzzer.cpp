// Splitting a DOS name into the root and components a host path is built
// from, with a drive lookup the input decides. Pure: nothing is opened.

#include <cstdint>
#include <string>

#include "dos/dos_path.h"
#include "fuzz/fuzz_harness.h"
#include "fuzz/fuzz_inputs.h"

namespace {

uint32_t drive_mask = 0;
std::string drive_directory;

bool FakeDrive(char letter, std::string* dir) {
  FUZZ_CHECK(letter >= 'A' && letter <= 'Z');
  if ((drive_mask >> (letter - 'A') & 1) == 0) return false;
  *dir = drive_directory;
  return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDriveLetter(const std::string& name) {
  if (name.size() < 2 || name[1] != ':') return false;
  char c = name[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  drive_mask = ReadInputWord32(input, 0);
  std::string rest = size > 4 ? input.substr(4) : std::string();
  size_t line_end = rest.find('\n');
  drive_directory = line_end == std::string::npos ? std::string() : rest.substr(0, line_end);
  std::string name = line_end == std::string::npos ? rest : rest.substr(line_end + 1);

  DosPathParts parts = SplitDosName(name, FakeDrive);

  bool drive = HasDriveLetter(name);
  if (drive) {
    char letter = static_cast<char>(name[0] & ~0x20);
    bool known = (drive_mask >> (letter - 'A') & 1) != 0;
    FUZZ_CHECK(parts.ok == known);
    if (!known) return 0;
    FUZZ_CHECK(parts.root == (drive_directory.empty() ? "." : drive_directory));
  } else {
    FUZZ_CHECK(parts.ok);
    FUZZ_CHECK(parts.root == (!name.empty() && IsSeparator(name[0]) ? "/" : ""));
  }

  // Components are never empty and never hold a separator, and together
  // they are the name after its drive with the separators taken out.
  std::string joined;
  for (const std::string& component : parts.components) {
    FUZZ_CHECK(!component.empty());
    for (char c : component) FUZZ_CHECK(!IsSeparator(c));
    joined += component;
  }
  std::string expected;
  for (char c : name.substr(drive ? 2 : 0))
    if (!IsSeparator(c)) expected += c;
  FUZZ_CHECK(joined == expected);
  return 0;
}
