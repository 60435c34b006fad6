// DOS names to host paths.

#include "dos/dos_path.h"

#include "dos/directory_index.h"
#include "dos/file_system.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool DriveFromEnvironment(char letter, std::string* dir) {
  char name[] = "XFERBY_DRIVE_X";
  name[sizeof(name) - 2] = letter;
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  *dir = value;
  return true;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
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

DosPathParts SplitDosName(const std::string& dos_name,
                          bool (*drive_dir)(char letter, std::string* dir)) {
  DosPathParts parts;
  std::string rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    std::string dir;
    if (!drive_dir(AsciiUpper(rest[0]), &dir)) return parts;
    parts.root = dir.empty() ? "." : dir;
    rest = rest.substr(2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    parts.root = "/";
  }
  std::string component;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!component.empty()) parts.components.push_back(component);
      component.clear();
    } else {
      component += c;
    }
  }
  if (!component.empty()) parts.components.push_back(component);
  parts.ok = true;
  return parts;
}

bool DosNameParts(const std::string& dos_name, DosPathParts* parts) {
  std::string name = CutDosName(dos_name);
  // A NUL byte cannot be part of a host path; cutting there would name
  // another file. Past the 79th character it is not part of the name.
  if (name.find('\0') != std::string::npos) return false;
  *parts = SplitDosName(name, DriveFromEnvironment);
  return parts->ok;
}

// With TrustDirectories, the directories on the way are taken from the
// index as matched before; the last component's directory is always asked.
std::string HostPathOfParts(const DosPathParts& parts, PathMatching matching, int* lack_errno) {
  *lack_errno = 0;
  std::string path = parts.root;
  for (size_t i = 0; i < parts.components.size() && *lack_errno == 0; ++i) {
    const std::string& c = parts.components[i];
    const bool trust = matching == PathMatching::TrustDirectories && i + 1 < parts.components.size();
    path = Join(path, matching == PathMatching::AsWritten ? c : MatchComponent(path, c, trust, lack_errno));
  }
  return path.empty() ? "." : path;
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
