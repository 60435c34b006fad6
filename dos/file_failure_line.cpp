// Standard-error messages for the files whose failure the screen reports.

#include "dos/file_failure_line.h"

#include <cstring>

#include "dos/dos_files.h"
#include "dos/dos_path.h"
#include "platform/failure_reason.h"
#include "platform/pending_file.h"

namespace {

const char* Verb(FileStep step) {
  switch (step) {
    case FileStep::Open: return "cannot open ";
    case FileStep::Create: return "cannot create ";
    case FileStep::Read: return "cannot read ";
    case FileStep::Close: return "cannot close ";
  }
  return "";
}

// The drive letter of a name whose drive has no variable, or 0. A name
// that cannot become a host path for another reason (a NUL byte in it)
// is not one.
char UnmappedDrive(const std::string& dos_name) {
  std::string name = CutDosName(dos_name);
  bool has_drive = name.size() >= 2 && name[1] == ':' &&
                   ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  DosPathParts parts;
  if (!has_drive || name.find('\0') != std::string::npos || DosNameParts(name, &parts)) return 0;
  return static_cast<char>(name[0] & ~0x20);
}

std::string Reason(int dos_error, int sys_errno) {
  if (dos_error == kDosDiskReadError) return "the file ends inside a record";
  if (sys_errno != 0) return FailureReason(sys_errno);
  return "DOS error " + std::to_string(dos_error);
}

}  // namespace

std::string UnpublishedReportNote(const std::string& dos_name) {
  std::string host_path;
  if (!OwnNameToHostPath(dos_name, &host_path)) return "";
  std::string left = UnpublishedPendingPath(host_path);
  return left.empty() ? "" : "; the report is in " + left;
}

std::string UnmappedDriveNote(const std::string& dos_name) {
  if (const char drive = UnmappedDrive(dos_name); drive != 0) {
    const std::string letter(1, drive);
    return "drive " + letter + ": has no host directory; set XFERBY_DRIVE_" + letter +
           " to the directory that stands for " + letter + ":, or name it under [drives] in xferby.toml";
  }
  DosPathParts parts;
  if (dos_name.find('\0') == std::string::npos && !DosNameParts(dos_name, &parts))
    return "a name without a drive letter is on the current drive, and no XFERBY_DRIVE_ directory holds the "
           "current directory";
  return "";
}

std::string FileFailureMessage(FileStep step, const std::string& dos_name, int dos_error, int sys_errno) {
  std::string left = step == FileStep::Close ? UnpublishedReportNote(dos_name) : "";
  std::string message = (left.empty() ? Verb(step) : "cannot replace ") + dos_name;
  // The report is the program's own name; every other is the host's.
  const bool own = step == FileStep::Create || !left.empty();
  if (std::string note = own ? "" : UnmappedDriveNote(dos_name); !note.empty()) return message + ": " + note;
  std::string host_path;
  const bool resolved = own ? OwnNameToHostPath(dos_name, &host_path) : DosNameToHostPath(dos_name, &host_path);
  if (resolved && host_path != dos_name) message += " (host path " + host_path + ")";
  return message + ": " + Reason(dos_error, sys_errno) + left;
}
