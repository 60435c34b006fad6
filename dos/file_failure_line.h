#pragma once
// What standard error says about a file the screen reports as failed: the
// DOS name, the host path tried and the reason, or, for a drive letter
// without its XFERBY_DRIVE_X variable, the drive and the variable to set.

#include <string>

enum class FileStep { Open, Create, Read, Close };

// The message (without the "xferby: " in front). `dos_error` is the DOS
// error number the step returned, `sys_errno` the system's reason.
// A report that could not be renamed over `dos_name` is named at the end:
// "cannot replace XFERBY.TXT: ...; the report is in XFERBY.TXT.1234.tmp".
std::string FileFailureMessage(FileStep step, const std::string& dos_name, int dos_error, int sys_errno);

// For a name whose drive letter has no XFERBY_DRIVE_X variable, "drive X:
// has no host directory; set XFERBY_DRIVE_X to the directory that stands
// for X:"; for a host name without a drive letter when no mapped drive
// holds the current directory, a line that says so; otherwise "".
std::string UnmappedDriveNote(const std::string& dos_name);

// "; the report is in <name>" when the file created for `dos_name` could
// not take that name and is still there under its own, otherwise "".
std::string UnpublishedReportNote(const std::string& dos_name);
