/*
 * Asks which uploader to report and leaves that handle in the caller's text. One key picks the
 * branch: a typed handle is checked only for its blanks and not looked up, while a user number is
 * turned into a handle through the user list, which is opened and closed within that branch. Both
 * branches put their question on the same rows and repeat the field until the entry is acceptable.
 */
#include "uploader/select_uploader.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "console/read_failure.h"
#include "console/run_end.h"
#include "dos/dos_files.h"
#include "host/user_list.h"
#include "host/user_record.h"

namespace {

constexpr uint8_t kFieldForeground = 0;  // black
constexpr uint8_t kFieldBackground = 3;  // cyan

[[noreturn]] void Fail(const char* message, FileStep step, const RecordFile& file, int dos_error) {
  ConsoleWriteLine(message);
  EndRunOnReportedFailure(step, file.name, dos_error, file.last_errno);
}

// Rows 10 and 11 hold the question and the ": " before the field.
void AskOnRows10And11(const Text& question) {
  ConsoleWindow(1, 10, 80, 24);
  ConsoleWriteLine(question);
  ConsoleWrite(": ");
}

// The field starts in column 3 of row 11; each attempt clears it first.
Text ReadField(const CharSet& accepted, int length) {
  // The window begins right of the ": ", so clearing it wipes a refused entry and leaves the
  // question standing.
  ConsoleWindow(3, 11, 80, 24);
  ConsoleClear();
  Text entry;
  EditLine(entry, accepted, static_cast<int16_t>(length), kFieldForeground, kFieldBackground, TypedCase::Upper,
           Echo::Shown, Field::Drawn);
  return entry;
}

Text AskForHandle() {
  AskOnRows10And11("Enter The User Handle To Search For (36 Characters Maximum)");
  for (;;) {
    Text entry = ReadField(PrintableChars, static_cast<int>(kHandleRoom));
    // The empty test comes first because front() and back() need a character. "JOHN DOE" passes;
    // "JOHN " is asked for again.
    if (!entry.empty() && entry.front() != ' ' && entry.back() != ' ') return entry;
  }
}

int32_t Highest(RecordFile& file) {
  int32_t highest = 0;
  if (int err = HighestUserNumber(file, &highest)) EndRunOnFileError(err, file.name, file.last_errno);
  return highest;
}

Text LookUpHandle(const Text& user_list_dir) {
  RecordFile file;
  if (int err = OpenUserList(file, user_list_dir)) Fail("Unable to access USER.LST!", FileStep::Open, file, err);

  AskOnRows10And11("Enter The User Number To Search For (Range: 1-" + NumberToText(Highest(file)) + ")");
  int32_t number;
  for (;;) {
    // The field is as wide as the highest number: with 250 it takes three digits, so 999 can be
    // typed and the range check must refuse it.
    int width = static_cast<int>(NumberToText(Highest(file)).size());
    number = ParseNumber(ReadField(DigitChars, width));
    if (number >= 1 && number <= Highest(file)) break;
  }

  Text handle;
  bool seek_failed = false;
  // A failed seek and a failed read end the run by different routes; seek_failed tells them apart.
  if (int err = ReadUserHandle(file, number, &handle, &seek_failed)) {
    if (seek_failed) EndRunOnFileError(err, file.name, file.last_errno);
    CloseAndEndRunOnFailedRead(file, "USER.LST", err);
  }
  if (int err = CloseRecordFile(file)) Fail("Unable to close USER.LST!", FileStep::Close, file, err);
  return handle;
}

}  // namespace

void SelectUploader(Text& uploader_name, const Text& user_list_dir) {
  ConsoleTextColour(15);
  ConsoleBackground(0);
  ConsoleWindow(1, 8, 80, 24);
  ConsoleClear();
  ConsoleWrite("Search For Uploader By User Handle Or Number (H/N)? ");
  char key = 0;
  AskChoice(key, "HN");
  if (key == 'H')
    uploader_name = AskForHandle();
  else
    uploader_name = LookUpHandle(user_list_dir);
}
