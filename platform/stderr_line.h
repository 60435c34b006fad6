#pragma once
// Lines on standard error. Host data (paths, names) may hold any byte, so
// every line is escaped before it is written: no control code reaches the
// terminal from it.

#include <string>

// `bytes` with every C0 control code, DEL, every C1 control code (a byte
// 0x80-0x9F standing alone, or U+0080-U+009F in UTF-8) and every byte that
// is not part of well-formed UTF-8 shown as \xHH, one per byte. Other
// UTF-8 characters pass as they are.
std::string EscapeControlCodes(const std::string& bytes);

// `bytes` with every byte but printable ASCII shown as \xHH. For a terminal
// whose locale is not UTF-8: it takes a byte 0x80-0x9F as a C1 control even
// where that byte is part of a UTF-8 character.
std::string EscapeAllButAscii(const std::string& bytes);

// `message` escaped for standard error as it is now: with EscapeAllButAscii
// when standard error is a terminal whose locale is not UTF-8, otherwise
// with EscapeControlCodes.
std::string EscapeForStandardError(const std::string& message);

// Writes "xferby: ", the message escaped by EscapeForStandardError and a
// line feed to standard error in one write. Nothing happens when standard
// error is closed.
void WriteStandardErrorLine(const std::string& message);
