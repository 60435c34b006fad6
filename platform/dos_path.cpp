// DOS names to host paths.

#include "platform/dos_path.h"

#include "platform/directory_index.h"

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
// written when there is none.
std::string MatchComponent(const std::string& dir, const std::string& name, bool trust_a_match) {
  if (name == "." || name == "..") return name;
  std::string entry;
  return MatchDirectoryEntry(dir, name, &entry, trust_a_match) ? entry : name;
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

namespace {

enum class Matching { None, TrustDirectories, AskEveryDirectory };

// With TrustDirectories, the directories on the way are taken from the
// index as matched before; the last component's directory is always asked.
std::string PathOfParts(const DosPathParts& parts, Matching matching) {
  std::string path = parts.root;
  for (size_t i = 0; i < parts.components.size(); ++i) {
    const std::string& c = parts.components[i];
    const bool trust = matching == Matching::TrustDirectories && i + 1 < parts.components.size();
    path = Join(path, matching == Matching::None ? c : MatchComponent(path, c, trust));
  }
  return path.empty() ? "." : path;
}

bool ToHostPath(const std::string& dos_name, Matching matching, std::string* host_path) {
  DosPathParts parts;
  if (!DosNameParts(dos_name, &parts)) return false;
  *host_path = PathOfParts(parts, matching);
  return true;
}

}  // namespace

bool DosNameParts(const std::string& dos_name, DosPathParts* parts) {
  std::string name = dos_name.substr(0, std::min(dos_name.size(), kDosNameLimit));
  // A NUL byte cannot be part of a host path; cutting there would name
  // another file. Past the 79th character it is not part of the name.
  if (name.find('\0') != std::string::npos) return false;
  *parts = SplitDosName(name, DriveFromEnvironment);
  return parts->ok;
}

std::string HostPathOfParts(const DosPathParts& parts, bool match_case) {
  return PathOfParts(parts, match_case ? Matching::TrustDirectories : Matching::None);
}

bool DosNameToHostPath(const std::string& dos_name, std::string* host_path) {
  return ToHostPath(dos_name, Matching::TrustDirectories, host_path);
}

bool DosNameToCheckedHostPath(const std::string& dos_name, std::string* host_path) {
  return ToHostPath(dos_name, Matching::AskEveryDirectory, host_path);
}

bool DosNameToExactHostPath(const std::string& dos_name, std::string* host_path) {
  return ToHostPath(dos_name, Matching::None, host_path);
}
