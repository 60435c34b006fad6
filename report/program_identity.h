#pragma once
// Who the program is: shown in the title panel and the report's banner.

#include "report/program_version.h"  // ProgramVersion, from the build

inline constexpr const char* ProgramTitle = "Filecensus";
inline constexpr const char* ShortName = "XFERBY";
inline constexpr const char* HostVersion = "2.6e";
inline constexpr const char* ReleaseDate = "11 July 93";
