#pragma once
// Loading STATUS.DAT and choosing the directory of a host data file.

#include "host/status_record.h"
#include "text/text_helpers.h"

enum class StatusReadEnd { Read, OpenFailed, ReadFailed, ReadAndCloseFailed, CloseFailed };

struct StatusReadResult {
  StatusReadEnd end = StatusReadEnd::Read;
  Text file_name;     // the DOS name opened: `dir` + "\STATUS.DAT", cut to 79
  int dos_error = 0;  // of the failed step (the read, when the close failed too)
  int sys_errno = 0;
};

// Reads the record from `dir` + "\STATUS.DAT" and closes the file,
// reporting nothing.
StatusReadResult ReadStatusFile(const Text& dir, StatusRecord& status);
// The directory in which the data file `file_name` is to be opened, at most
// 79 characters; the caller appends the name directly.
Text ResolveDataDir(const StatusRecord& status, const Text& file_name);
// Whether `name` can be opened for reading now. Reports nothing.
bool FileExists(const Text& name);
