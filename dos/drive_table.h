#pragma once
// The drive directories a configuration file names, for the drive letters
// whose XFERBY_DRIVE_X variable is unset. Set once at the start, before
// any other thread runs; read-only afterwards.

#include <array>
#include <string>

// `dirs[i]` is the directory of drive 'A' + i where `named[i]`.
void SetConfiguredDrives(const std::array<std::string, 26>& dirs, const std::array<bool, 26>& named);

// The configured directory of drive `letter` ('A' to 'Z'); false when the
// configuration names none.
bool ConfiguredDrive(char letter, std::string* dir);
