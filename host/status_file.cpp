#include "host/status_file.h"

#include "dos/dos_files.h"
#include "dos/dos_path.h"
#include "dos/share_mode.h"
#include "dos/file_system.h"

namespace {

constexpr int kOpenAttempts = 11;

}  // namespace

StatusReadResult ReadStatusFile(const Text& dir, StatusRecord& status) {
  StatusReadResult r;
  r.file_name = CutText(dir + "\\STATUS.DAT", kTextLimit);
  RecordFile file;
  // The host may hold the file for a moment; the open is retried at once.
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
    if ((r.dos_error = OpenSharedRecordFile(file, r.file_name, kStatusRecordBytes)) == 0) break;
  r.file_name = file.name;
  if (r.dos_error != 0) {
    r.end = StatusReadEnd::OpenFailed;
    r.sys_errno = file.last_errno;
    return r;
  }
  if ((r.dos_error = ReadRecord(file, status.bytes)) != 0) {
    r.sys_errno = file.last_errno;
    r.end = CloseRecordFile(file) != 0 ? StatusReadEnd::ReadAndCloseFailed : StatusReadEnd::ReadFailed;
    return r;
  }
  if ((r.dos_error = CloseRecordFile(file)) != 0) {
    r.end = StatusReadEnd::CloseFailed;
    r.sys_errno = file.last_errno;
  }
  return r;
}

Text ResolveDataDir(const StatusRecord& status, const Text& file_name) {
  Text data_path = DataPath(status);
  if (!CheckDataPath(status) || FileExists(data_path + file_name)) return CutText(data_path, kDosNameLimit);
  return CutText(FallbackPath(status), kDosNameLimit);
}

bool FileExists(const Text& name) {
  if (name.empty()) return false;
  // Read access only, whatever the open mode: a file that is there but
  // read-only to us is still there.
  RecordFile file;
  // A file refused because the run writes it is there: the open that
  // follows says so, rather than a fallback directory being searched.
  if (OpenRecordFileForReading(file, name, 128) != 0) return file.last_errno == kIsTheRunsOutput;
  return CloseRecordFile(file) == 0;
}
