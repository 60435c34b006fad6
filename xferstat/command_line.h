#pragma once
// Parsing xferstat's arguments.

#include <string>

#include "xferstat/options.h"

enum class CommandLineEnd {
  Run,    // *options is filled in
  Shown,  // --help or --version: *message is for standard output, exit 0
  Usage,  // a usage error: *message says what was wrong, exit 2
};

// `argv[0]` is the program name. `configured_data_dir`, when not empty, is
// the DATADIR taken when none is given.
CommandLineEnd ParseCommandLine(int argc, const char* const* argv, const std::string& configured_data_dir,
                                Options* options, std::string* message);
