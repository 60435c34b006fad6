#pragma once
// Names and patterns from the command line, as the host's code page 437.

#include <string>

#include "text/text_helpers.h"

// UTF-8 to code page 437. False when the text is not valid UTF-8 or holds
// a character the code page lacks (or a NUL).
bool Utf8ToCp437(const std::string& utf8, Text* cp437);
// The locale's encoding to code page 437, likewise.
bool ArgumentToCp437(const std::string& argument, Text* cp437);
