#pragma once
// Code page 437: the Unicode glyph of every byte, control range included.

#include <cstdint>
#include <string>

char32_t Cp437ToUnicode(uint8_t byte);
// The UTF-8 encoding of the glyph of `byte`.
std::string Cp437ToUtf8(uint8_t byte);
// Appends the UTF-8 encoding of the glyph of `byte` to `out`.
void AppendCp437AsUtf8(std::string& out, uint8_t byte);
// The byte whose glyph is `c`; the control characters U+0001-U+001F and
// U+007F stand for themselves too. False for a character the code page
// lacks.
bool UnicodeToCp437(char32_t c, uint8_t* byte);
// A whole byte string as UTF-8 glyphs.
std::string Cp437StringToUtf8(const std::string& bytes);
