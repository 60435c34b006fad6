#pragma once
// The report's ANSI colour sequences and its line end.

inline constexpr const char* kLabelColour = "\x1b[1;33m";     // names, headings, labels
inline constexpr const char* kNumberColour = "\x1b[32m";      // sizes, numbers, column heads
inline constexpr const char* kColon = "\x1b[0;31m:";          // red colon separator
inline constexpr const char* kSizeColon = "\x1b[31m:";        // red colon after a size
inline constexpr const char* kDescriptionColour = "\x1b[1;36m";
inline constexpr const char* kAlertColour = "\x1b[1;5;31m";   // a listing that cannot be opened
inline constexpr const char* kResetColour = "\x1b[0m";
inline constexpr const char* kLineEnd = "\r\n";
