#pragma once
// Options beyond the program's one argument: --help, -h and --version.

#include <string>

// When the arguments ask for help or the version, prints it and returns
// true; the caller then exits 0.
bool HandleInformationOptions(int argc, char** argv, std::string* output);
