#include "host/status_file.h"

#include "host/share_mode.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/run_end.h"

namespace {

constexpr int kOpenAttempts = 11;

// Failure messages end the run with exit code 0, without a pause.
[[noreturn]] void Fail(const char* message) {
  ConsoleWriteLine(message);
  EndRun(0);
}

}  // namespace

StatusReadEnd ReadStatusFile(const Text& dir, StatusRecord& status, Text* file_name) {
  *file_name = CutText(dir + "\\STATUS.DAT", kTextLimit);
  SetShareMode(ShareReadDenyNone);
  RecordFile file;
  bool opened = false;
  // The host may hold the file for a moment; the open is retried at once.
  for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt)
    opened = OpenRecordFile(file, *file_name, kStatusRecordBytes) == 0;
  if (!opened) return StatusReadEnd::OpenFailed;
  SetShareMode(ShareDefault);
  if (ReadRecord(file, status.bytes) != 0)
    return CloseRecordFile(file) != 0 ? StatusReadEnd::ReadAndCloseFailed : StatusReadEnd::ReadFailed;
  if (CloseRecordFile(file) != 0) return StatusReadEnd::CloseFailed;
  return StatusReadEnd::Read;
}

void LoadStatusFile(const Text& dir, StatusRecord& status) {
  Text name;
  switch (ReadStatusFile(dir, status, &name)) {
    case StatusReadEnd::Read: return;
    case StatusReadEnd::OpenFailed: Fail("\a\a\aUnable to access STATUS.DAT!");
    case StatusReadEnd::ReadFailed: Fail("\a\a\aUnable to read STATUS.DAT!");
    case StatusReadEnd::ReadAndCloseFailed:
      ConsoleWriteLine("\a\a\aUnable to read STATUS.DAT!");
      Fail("\a\a\aUnable to close STATUS.DAT!");
    case StatusReadEnd::CloseFailed: Fail("\a\a\aUnable to close STATUS.DAT!");
  }
}

Text ResolveDataDir(const StatusRecord& status, const Text& file_name) {
  Text data_path = DataPath(status);
  if (!CheckDataPath(status) || FileExists(data_path + file_name)) return CutText(data_path, 79);
  return CutText(FallbackPath(status), 79);
}

bool FileExists(const Text& name) {
  if (name.empty()) return false;
  // Read access only, whatever the open mode: a file that is there but
  // read-only to us is still there.
  RecordFile file;
  if (OpenRecordFileForReading(file, name, 128) != 0) return false;
  return CloseRecordFile(file) == 0;
}
