/*
 * Turns a failed read into the run's end; an open file is closed first, since the reporting step
 * prints the close's outcome and never returns.
 */
#include "console/read_failure.h"

#include "console/console.h"
#include "console/run_end.h"

void EndRunOnFailedRead(const Text& shown_name, bool close_failed, const std::string& dos_name, int dos_error,
                        int read_errno) {
  // A break or signal already pending ends the run here instead, with its own exit code.
  ConsoleWriteLine("\a\a\aUnable to read " + shown_name + "!");
  if (close_failed) ConsoleWriteLine("\a\a\aUnable to close " + shown_name + "!");
  EndRunOnReportedFailure(FileStep::Read, dos_name, dos_error, read_errno);
}

void CloseAndEndRunOnFailedRead(RecordFile& file, const Text& shown_name, int dos_error) {
  // The close may overwrite the reason of the read.
  int read_errno = file.last_errno;
  bool close_failed = CloseRecordFile(file) != 0;
  EndRunOnFailedRead(shown_name, close_failed, file.name, dos_error, read_errno);
}
