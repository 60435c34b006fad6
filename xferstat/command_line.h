#pragma once
// Parsing xferstat's arguments.

#include <string>

#include "xferstat/options.h"

enum class CommandLineEnd {
  Run,    // *options is filled in
  Shown,  // --help or --version: *message is for standard output, exit 0
  Usage,  // a usage error: *message says what was wrong, exit 2
};

// `argv[0]` is the program name.
CommandLineEnd ParseCommandLine(int argc, const char* const* argv, Options* options, std::string* message);
