#pragma once
// Host text for people and programs: code page 437 bytes as the UTF-8 of
// their screen glyphs (byte 0 a blank, 0x01 a smiley, 0x7F a house), so
// no host byte ever reaches a terminal, a page or a parser as a control
// code. Titles arrive with the host's colour codes already removed.

#include <string>
#include <string_view>

// Appends the glyphs of `bytes` to `out`.
void AppendHostText(std::string& out, std::string_view bytes);
std::string HostText(std::string_view bytes);
