#pragma once
// xferby's reading of STATUS.DAT: the shared reader (host/status_file.h)
// with every failure shown on the screen and ending the run.

#include "host/status_file.h"

// Reads the record from `dir` + "\\STATUS.DAT"; every failure is shown and
// ends the run. A failed open ends with `hint`, when not empty, on a line
// after the failure's.
void LoadStatusFile(const Text& dir, StatusRecord& status, const std::string& hint = "");
