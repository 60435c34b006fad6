#pragma once
// DOS file names on a POSIX host: drive letters through XFERBY_DRIVE_X,
// both separators, and components matched without regard to ASCII case.

#include <string>
#include <vector>

// Only the first 79 characters of a DOS file name are used when opening.
constexpr size_t kDosNameLimit = 79;
// A DOS name cut to that length.
inline std::string CutDosName(const std::string& name) { return name.substr(0, kDosNameLimit); }

struct DosPathParts {
  bool ok = false;            // false: a drive letter without its variable
  std::string root;           // "" (relative), "/" or the drive's directory
  std::vector<std::string> components;
};

// Splits a DOS name (already cut) into a root and its non-empty components.
// `drive_dir` looks up the directory of a drive letter ('A'-'Z'); it returns
// false when the drive is unknown.
DosPathParts SplitDosName(const std::string& dos_name,
                          bool (*drive_dir)(char letter, std::string* dir));

// A DOS name's parts as an open uses them: cut to 79 characters, a NUL
// refused, the drive's directory taken from the environment. False for a
// name no open can find.
bool DosNameParts(const std::string& dos_name, DosPathParts* parts);

// How the components of a host path are found:
// - AsWritten: each as written, looking at no directory; what matching
//   gives whenever that path exists, so an open can try it first;
// - TrustDirectories: each matched without regard to case against the
//   entries that exist (an exact match first, then the first
//   case-insensitive match in byte order), the directories on the way taken
//   as matched before while their index still matches them and the
//   directory of the last component asked every time (see
//   dos/directory_index.h);
// - AskEveryDirectory: matched with every directory on the way asked
//   whether it changed, for an open that failed on a path matched from the
//   index.
// A component with no match is kept as written, so the open that follows
// fails as a missing file does.
enum class PathMatching { AsWritten, TrustDirectories, AskEveryDirectory };

// The host path of `parts`. When a directory on the way cannot be read for
// lack of descriptors or memory, `*lack_errno` is its errno (EMFILE, ENFILE
// or ENOMEM) and the path is not to be used: whether the name exists is
// not known. Otherwise `*lack_errno` is 0. Reads no environment variable,
// so another thread may call it while the main thread changes the
// environment.
std::string HostPathOfParts(const DosPathParts& parts, PathMatching matching, int* lack_errno);
// The same with TrustDirectories when `match_case`, AsWritten otherwise. A
// directory on the way that cannot be read for lack of descriptors or
// memory ends the path there (its later components are not joined).
std::string HostPathOfParts(const DosPathParts& parts, bool match_case);

// Turns a DOS name into a host path, matching with TrustDirectories.
// Returns false for a drive letter that has no XFERBY_DRIVE_X variable.
bool DosNameToHostPath(const std::string& dos_name, std::string* host_path);
