// DOS names to host paths.

#include "dos/dos_path.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "dos/directory_index.h"
#include "dos/dos_path_posix.h"
#include "dos/drive_table.h"
#include "dos/file_system.h"

namespace {

std::string command_line_dir;

bool DriveFromEnvironment(char letter, std::string* dir) {
  char name[] = "XFERBY_DRIVE_X";
  name[sizeof(name) - 2] = letter;
  const char* value = std::getenv(name);
  if (value == nullptr) return ConfiguredDrive(letter, dir);
  *dir = value;
  return true;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDriveLetter(const std::string& name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// Appends the components of `text` to `components`. With `confine`, `.` is
// dropped and `..` takes off the last component, but none of the first
// `floor`: a name never climbs above its drive. Without, each is kept as
// typed.
void AppendComponents(std::string_view text, bool confine, size_t floor, std::vector<std::string>* components) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view component = text.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    if (!confine) {
      components->emplace_back(component);
    } else if (component == "..") {
      if (components->size() > floor) components->pop_back();
    } else if (component != ".") {
      components->emplace_back(component);
    }
  }
}

// Whether `name` is `dir` or begins with it and a separator.
bool BeginsWithDirectory(const std::string& name, const std::string& dir) {
  if (dir.empty() || name.compare(0, dir.size(), dir) != 0) return false;
  return name.size() == dir.size() || IsSeparator(dir.back()) || IsSeparator(name[dir.size()]);
}

// The directory a drive's variable names, as the system resolves it (kept
// per value: a drive's directory is looked up once).
bool ResolvedDirectory(const std::string& dir, std::string* resolved) {
  static std::map<std::string, std::string> known;  // absolute directories only
  auto it = known.find(dir);
  if (it != known.end()) {
    *resolved = it->second;
  } else {
    *resolved = ResolvedPath(dir);
    if (!dir.empty() && dir[0] == '/') known.emplace(dir, *resolved);
  }
  return !resolved->empty();
}

CurrentDrive CurrentDriveFromEnvironment() {
  CurrentDrive current;
  std::string cwd;
  if (!CurrentDirectoryWithinPathMax(&cwd)) return current;
  size_t best = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string dir, resolved;
    if (!DriveFromEnvironment(letter, &dir) || !ResolvedDirectory(dir, &resolved)) continue;
    const bool holds = resolved == "/" || cwd == resolved || cwd.compare(0, resolved.size() + 1, resolved + "/") == 0;
    if (!holds || (current.known && resolved.size() <= best)) continue;
    current.known = true;
    current.dir = resolved;
    best = resolved.size();
  }
  if (current.known) {
    current.below.clear();
    AppendComponents(std::string_view(cwd).substr(std::min(cwd.size(), current.dir.size())), false, 0,
                     &current.below);
  }
  return current;
}

// `name` joined to the path `dir`, in place.
void AppendToPath(std::string& dir, const std::string& name) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  dir += name;
}

// The entry of `dir` that `name` means: itself when it exists, otherwise the
// first entry in byte order equal to it without regard to ASCII case; as
// written when there is none. `*lack_errno` is set when the directory
// could not be read for lack of resources.
std::string MatchComponent(const std::string& dir, const std::string& name, bool trust_a_match,
                           int* lack_errno) {
  if (name == "." || name == "..") return name;
  std::string entry;
  int read_errno = 0;
  if (MatchDirectoryEntry(dir, name, &entry, trust_a_match, &read_errno)) return entry;
  if (LacksResources(read_errno)) *lack_errno = read_errno;
  return name;
}

}  // namespace

DosPathParts SplitDosName(const std::string& dos_name, const DriveMap& drives) {
  DosPathParts parts;
  if (HasDriveLetter(dos_name)) {
    std::string dir;
    if (drives.drive_dir == nullptr || !drives.drive_dir(AsciiUpper(dos_name[0]), &dir)) return parts;
    parts.root = dir.empty() ? std::string(".") : std::move(dir);
    parts.components.reserve(4);
    AppendComponents(std::string_view(dos_name).substr(2), true, 0, &parts.components);
  } else if (BeginsWithDirectory(dos_name, drives.command_line_dir)) {
    const std::string& typed = drives.command_line_dir;
    parts.root = IsSeparator(typed[0]) ? "/" : "";
    AppendComponents(typed, false, 0, &parts.components);
    AppendComponents(std::string_view(dos_name).substr(typed.size()), true, parts.components.size(),
                     &parts.components);
  } else if (drives.current.known) {
    parts.root = drives.current.dir;
    if (dos_name.empty() || !IsSeparator(dos_name[0])) parts.components = drives.current.below;
    AppendComponents(dos_name, true, 0, &parts.components);
  } else {
    return parts;
  }
  parts.ok = true;
  return parts;
}

void SetCommandLineDirectory(const std::string& dir) {
  // Cut as the names built on it are.
  command_line_dir = HasDriveLetter(dir) ? std::string() : CutDosName(dir);
}

bool DosNameParts(const std::string& dos_name, DosPathParts* parts) {
  std::string cut;
  const std::string& name = dos_name.size() <= kDosNameLimit ? dos_name : (cut = CutDosName(dos_name));
  // A NUL byte cannot be part of a host path; cutting there would name
  // another file. Past the 79th character it is not part of the name.
  if (name.find('\0') != std::string::npos) return false;
  DriveMap drives;
  drives.drive_dir = DriveFromEnvironment;
  drives.command_line_dir = command_line_dir;
  // Only a name that needs it asks where the current directory is.
  if (!HasDriveLetter(name) && !BeginsWithDirectory(name, command_line_dir)) drives.current = CurrentDriveFromEnvironment();
  *parts = SplitDosName(name, drives);
  return parts->ok;
}

// With TrustDirectories, the directories on the way are taken from the
// index as matched before; the last component's directory is always asked.
// TrustSettledIndex takes the last component from the index as well.
std::string HostPathOfParts(const DosPathParts& parts, PathMatching matching, int* lack_errno) {
  *lack_errno = 0;
  std::string path;
  path.reserve(parts.root.size() + 16 * parts.components.size());
  path = parts.root;
  for (size_t i = 0; i < parts.components.size() && *lack_errno == 0; ++i) {
    const std::string& c = parts.components[i];
    const bool last = i + 1 == parts.components.size();
    const bool trust = matching == PathMatching::TrustSettledIndex ||
                       (matching == PathMatching::TrustDirectories && !last);
    if (matching == PathMatching::AsWritten)
      AppendToPath(path, c);
    else
      AppendToPath(path, MatchComponent(path, c, trust, lack_errno));
  }
  if (path.empty()) path = ".";
  return path;
}

std::string HostPathOfParts(const DosPathParts& parts, bool match_case) {
  int ignored = 0;
  return HostPathOfParts(parts, match_case ? PathMatching::TrustDirectories : PathMatching::AsWritten, &ignored);
}

bool DosNameToHostPath(const std::string& dos_name, std::string* host_path) {
  DosPathParts parts;
  if (!DosNameParts(dos_name, &parts)) return false;
  *host_path = HostPathOfParts(parts, true);
  return true;
}

bool OwnNameToHostPath(const std::string& dos_name, std::string* host_path) {
  std::string name = CutDosName(dos_name);
  if (name.find('\0') != std::string::npos) return false;
  if (HasDriveLetter(name)) return DosNameToHostPath(name, host_path);
  DosPathParts parts;
  parts.ok = true;
  parts.root = !name.empty() && IsSeparator(name[0]) ? "/" : "";
  AppendComponents(name, false, 0, &parts.components);
  *host_path = HostPathOfParts(parts, true);
  return true;
}
