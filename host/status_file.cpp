#include "host/status_file.h"

#include "host/share_mode.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/run_end.h"

namespace {

constexpr int kOpenAttempts = 11;

// A failure message ends the run at once, without a pause.
[[noreturn]] void Fail(const char* message, FileStep step, const RecordFile& file, int dos_error) {
  ConsoleWriteLine(message);
  EndRunOnReportedFailure(step, file.name, dos_error, file.last_errno);
}

}  // namespace

void LoadStatusFile(const Text& dir, StatusRecord& status) {
  Text name = CutText(dir + "\\STATUS.DAT", kTextLimit);
  SetShareMode(ShareReadDenyNone);
  RecordFile file;
  int err = 0;
  // The host may hold the file for a moment; the open is retried at once.
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt)
    if ((err = OpenRecordFile(file, name, kStatusRecordBytes)) == 0) break;
  if (err != 0) Fail("\a\a\aUnable to access STATUS.DAT!", FileStep::Open, file, err);
  SetShareMode(ShareDefault);
  if ((err = ReadRecord(file, status.bytes)) != 0) {
    int read_errno = file.last_errno;
    ConsoleWriteLine("\a\a\aUnable to read STATUS.DAT!");
    if (CloseRecordFile(file) != 0) ConsoleWriteLine("\a\a\aUnable to close STATUS.DAT!");
    EndRunOnReportedFailure(FileStep::Read, file.name, err, read_errno);
  }
  if ((err = CloseRecordFile(file)) != 0) Fail("\a\a\aUnable to close STATUS.DAT!", FileStep::Close, file, err);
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
