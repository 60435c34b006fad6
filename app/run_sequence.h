#pragma once
// The run: every phase once, in order, from the command line to the end.

#include "host/status_record.h"
#include "text/text_helpers.h"

// Runs the program with the arguments after the program name; never returns.
[[noreturn]] void RunXferby(int argc, char** argv);
// Clears rows 1-24, checks the argument count and reads STATUS.DAT.
void StartUp(int argc, char** argv, Text& status_dir, StatusRecord& status);
// The usage screen; ends the run.
[[noreturn]] void ShowUsage();
