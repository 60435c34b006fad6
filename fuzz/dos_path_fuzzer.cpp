// Splitting a DOS name into the root and components a host path is built
// from, with a drive lookup the input decides. Pure: nothing is opened.
// Whatever the name, the path it makes lies inside the directory of its
// drive, the current drive or the command-line directory.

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

// The directory the fuzzed command line named, and the current drive.
constexpr const char* kCommandLineDir = "/SRV/HOST";
constexpr const char* kCurrentDrive = "/cur";

bool IsDotComponent(const std::string& c) { return c == "." || c == ".."; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  drive_mask = ReadInputWord32(input, 0);
  std::string rest = size > 4 ? input.substr(4) : std::string();
  size_t line_end = rest.find('\n');
  drive_directory = line_end == std::string::npos ? std::string() : rest.substr(0, line_end);
  std::string name = line_end == std::string::npos ? rest : rest.substr(line_end + 1);

  DriveMap drives;
  drives.drive_dir = FakeDrive;
  drives.command_line_dir = kCommandLineDir;
  // Bit 31 of the mask says whether a mapped drive holds the current directory.
  drives.current.known = (drive_mask >> 31 & 1) != 0;
  drives.current.dir = kCurrentDrive;
  drives.current.below = {"bbs", "work"};
  DosPathParts parts = SplitDosName(name, drives);

  // Where the name starts, and how many components of that start are not
  // the name's own (they may be anything; the name's never climb past them).
  const bool drive = HasDriveLetter(name);
  const std::string typed = kCommandLineDir;
  const bool on_command_line =
      !drive && name.compare(0, typed.size(), typed) == 0 && (name.size() == typed.size() || IsSeparator(name[typed.size()]));
  size_t fixed = 0;
  if (drive) {
    char letter = static_cast<char>(name[0] & ~0x20);
    bool known = (drive_mask >> (letter - 'A') & 1) != 0;
    FUZZ_CHECK(parts.ok == known);
    if (!known) return 0;
    FUZZ_CHECK(parts.root == (drive_directory.empty() ? "." : drive_directory));
  } else if (on_command_line) {
    FUZZ_CHECK(parts.ok);
    FUZZ_CHECK(parts.root == "/");
    FUZZ_CHECK(parts.components.size() >= 2 && parts.components[0] == "SRV" && parts.components[1] == "HOST");
    fixed = 2;
  } else {
    FUZZ_CHECK(parts.ok == drives.current.known);
    if (!parts.ok) return 0;
    FUZZ_CHECK(parts.root == kCurrentDrive);
  }

  // Confinement: the name's own components are never empty, never hold a
  // separator and are never `.` or `..`, so the path they make lies inside
  // the drive's directory (or the command-line directory).
  for (size_t i = fixed; i < parts.components.size(); ++i) {
    const std::string& component = parts.components[i];
    FUZZ_CHECK(!component.empty());
    FUZZ_CHECK(!IsDotComponent(component));
    for (char c : component) FUZZ_CHECK(!IsSeparator(c));
  }
  // Without dot components in the name, its components are the name after
  // its start with the separators taken out.
  std::string after = drive ? name.substr(2) : on_command_line ? name.substr(typed.size()) : name;
  bool has_dots = false;
  std::string component;
  for (size_t i = 0; i <= after.size(); ++i) {
    if (i == after.size() || IsSeparator(after[i])) {
      has_dots = has_dots || IsDotComponent(component);
      component.clear();
    } else {
      component += after[i];
    }
  }
  if (!has_dots && (drive || on_command_line)) {
    std::string joined, expected;
    for (size_t i = fixed; i < parts.components.size(); ++i) joined += parts.components[i];
    for (char c : after)
      if (!IsSeparator(c)) expected += c;
    FUZZ_CHECK(joined == expected);
  }
  return 0;
}
