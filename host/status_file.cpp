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

void LoadStatusFile(const Text& dir, StatusRecord& status) {
  Text name = CutText(dir + "\\STATUS.DAT", kTextLimit);
  SetShareMode(ShareReadDenyNone);
  RecordFile file;
  bool opened = false;
  // The host may hold the file for a moment; the open is retried at once.
  for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt)
    opened = OpenRecordFile(file, name, kStatusRecordBytes) == 0;
  if (!opened) Fail("\a\a\aUnable to access STATUS.DAT!");
  SetShareMode(ShareDefault);
  if (ReadRecord(file, status.bytes) != 0) {
    ConsoleWriteLine("\a\a\aUnable to read STATUS.DAT!");
    if (CloseRecordFile(file) != 0) ConsoleWriteLine("\a\a\aUnable to close STATUS.DAT!");
    EndRun(0);
  }
  if (CloseRecordFile(file) != 0) Fail("\a\a\aUnable to close STATUS.DAT!");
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
