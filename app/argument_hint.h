#pragma once
// What to give instead, for an argument whose look says it is not the
// directory of STATUS.DAT: an option xferby does not have, or the file
// itself. Said after the failed open of STATUS.DAT, which stays the end.

#include <string>

// One line without its end, or "" for an argument that looks like a
// directory.
std::string ArgumentHint(const std::string& argument);
