#pragma once
// A terminal description of our own for terminals whose entry this machine
// lacks (or when TERM is unset): plain ECMA-48 cursor addressing, erasing,
// 8 colours, bold and reverse, DEC line drawing and cursor visibility, which
// every ANSI terminal in use understands. It has no alternate screen.

#include <string>

// The name the description answers to.
constexpr const char* kBuiltinTerminalName = "xferby-ansi";

// The description in the compiled terminfo form, as the value of TERMINFO
// that the terminal library reads the entry from ("hex:" and the bytes).
std::string BuiltinTerminfoValue();
