#pragma once
// One run of xferstat from parsed options to its exit code.

#include "xferstat/options.h"

// 0: entries were selected; 1: none; 2: an error, said on standard error.
int RunXferstat(const Options& options);
