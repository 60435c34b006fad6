#pragma once
// A host file that cannot be read to the end ends the run: the screen says
// so, the file is closed, and standard error gives the reason.

#include <string>

#include "dos/dos_files.h"
#include "text/text_helpers.h"

// "Unable to read NAME!" for `shown_name`, then "Unable to close NAME!"
// when `close_failed`; the run ends as a reported read failure of
// `dos_name` with the read's `dos_error` and `read_errno`.
[[noreturn]] void EndRunOnFailedRead(const Text& shown_name, bool close_failed, const std::string& dos_name,
                                     int dos_error, int read_errno);
// The same for `file`, still open after the failed read: it is closed here.
[[noreturn]] void CloseAndEndRunOnFailedRead(RecordFile& file, const Text& shown_name, int dos_error);
