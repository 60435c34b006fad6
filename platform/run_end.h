#pragma once
// The one way the run ends, whatever the exit code: flush the report,
// restore the console face, show the screen's text, exit.

#include <string>

[[noreturn]] void EndRun(int exit_code);
// Ends with a DOS error number as exit code after a failed write, size
// query or seek; one line on standard error names the file and the reason.
[[noreturn]] void EndRunOnFileError(int dos_error, const std::string& file_name, int sys_errno);

// Tests install a hook that leaves the run without exiting the process (it
// must not return, for example by throwing). nullptr restores the default.
using EndRunHook = void (*)(int exit_code);
void SetEndRunHook(EndRunHook hook);
