#pragma once
// One run of xferstat from parsed options to its exit code.

#include "xferstat/options.h"

class OutputStream;

// 0: entries were selected; 1: none; 2: an error, said on standard error.
// The report goes to `capture` when it is given (tests and fuzzing),
// otherwise to standard output or the -o file.
int RunXferstat(const Options& options, OutputStream* capture = nullptr);
