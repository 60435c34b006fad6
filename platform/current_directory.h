#pragma once
// The process's current directory.

#include <string>

// Its absolute path; "" when the system gives none (the directory was
// removed, or its path is too long).
std::string CurrentDirectory();
