#pragma once
// DOS file names on a POSIX host: drive letters through XFERBY_DRIVE_X,
// both separators, and components matched without regard to ASCII case.
// A name never leaves the drives, as on DOS: `..` never climbs above the
// directory of the name's drive, and a name without a drive letter is on
// the current drive.

#include <string>
#include <vector>

// Only the first 79 characters of a DOS file name are used when opening.
constexpr size_t kDosNameLimit = 79;
// A DOS name cut to that length.
inline std::string CutDosName(const std::string& name) { return name.substr(0, kDosNameLimit); }

struct DosPathParts {
  bool ok = false;            // false: a drive letter without its variable, or no current drive
  std::string root;           // the drive's directory, or the command-line directory's start ("" or "/")
  std::vector<std::string> components;
};

// The drive a name without a drive letter is on: the mapped drive whose
// directory holds the current directory (the deepest such, the first
// letter among equals).
struct CurrentDrive {
  bool known = false;              // false: no mapped drive holds the current directory
  std::string dir;                 // that drive's directory, as the system resolves it
  std::vector<std::string> below;  // the current directory's components below it
};

// What a name is resolved against.
struct DriveMap {
  // The directory of a drive letter ('A'-'Z'); false when the drive is unknown.
  bool (*drive_dir)(char letter, std::string* dir) = nullptr;
  CurrentDrive current;
  // The directory the sysop typed on the command line when it is a host
  // path (no drive letter), "" otherwise: names that begin with it are
  // taken from it as typed, and stay below it.
  std::string command_line_dir;
};

// Splits a DOS name (already cut) into a root and its components, with `.`
// dropped and `..` taking off the component before it, never one of the
// drive's (or the command-line directory's) own.
DosPathParts SplitDosName(const std::string& dos_name, const DriveMap& drives);

// A DOS name's parts as an open uses them: cut to 79 characters, a NUL
// refused, the drives taken from XFERBY_DRIVE_X or else the configured
// drives (dos/drive_table.h), the current drive from the current
// directory. False for a name no open can find.
bool DosNameParts(const std::string& dos_name, DosPathParts* parts);

// Names the directory typed on the command line (upper-cased, as the
// program uses it). When it has no drive letter it is the sysop's own
// host path, taken as typed; names built on it stay below it.
void SetCommandLineDirectory(const std::string& dir);

// How the components of a host path are found:
// - AsWritten: each as written, looking at no directory; what matching
//   gives whenever that path exists, so an open can try it first;
// - TrustDirectories: each matched without regard to case against the
//   entries that exist (an exact match first, then the first
//   case-insensitive match in byte order), the directories on the way taken
//   as matched before while their index still matches them and the
//   directory of the last component asked every time (see
//   dos/directory_index.h);
// - TrustSettledIndex: as TrustDirectories, and the last component too is
//   taken from its directory's index when that index is settled and holds
//   the name, asking nothing; a name the index does not hold asks the
//   directory as TrustDirectories does. For an open, which tries again
//   with AskEveryDirectory when the path it gives does not open;
// - AskEveryDirectory: matched with every directory on the way asked
//   whether it changed, for an open that failed on a path matched from the
//   index.
// A component with no match is kept as written, so the open that follows
// fails as a missing file does.
enum class PathMatching { AsWritten, TrustDirectories, TrustSettledIndex, AskEveryDirectory };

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

// Turns a DOS name of the host's into a host path, matching with
// TrustDirectories. Returns false for a name no open can find (a drive
// letter that has no XFERBY_DRIVE_X variable, no current drive).
bool DosNameToHostPath(const std::string& dos_name, std::string* host_path);
// The same for a name of the program's own (the report it writes): one
// without a drive letter is a host path from the current directory, or
// from the root when it begins with a separator.
bool OwnNameToHostPath(const std::string& dos_name, std::string* host_path);
