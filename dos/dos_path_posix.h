#pragma once
// What DOS names ask the system (dos_path_posix.cpp): directories as it
// resolves them.

#include <string>

// The absolute path `dir` ("" is the current directory) names, links
// resolved; "" when it cannot be resolved.
std::string ResolvedPath(const std::string& dir);

// The current directory's absolute path into `*cwd`; false when the system
// gives none within PATH_MAX.
bool CurrentDirectoryWithinPathMax(std::string* cwd);
