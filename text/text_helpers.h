#pragma once
// Pure operations on texts: byte strings of 0 to 255 characters in code
// page 437. A blank is byte 32 only. None of them fails or reports.

#include <cstdint>
#include <string>
#include <string_view>

using Text = std::string;

constexpr size_t kTextLimit = 255;

// Keeps at most the first `limit` characters.
Text CutText(const Text& text, size_t limit);
// a-z become A-Z; every other byte stays.
Text UpperCase(const Text& text);
Text TrimLeft(const Text& text);
Text TrimRight(const Text& text);
// Adds blanks (in front when `in_front`) until `width`; never cuts.
Text PadText(const Text& text, int width, bool in_front);
// Centres in `width` columns; an odd extra blank goes at the end.
Text CentreText(const Text& text, int width);
// Appends what CentreText gives for `text`, without a text of its own.
void AppendCentred(Text& out, std::string_view text, int width);
// Lowers every capital that does not begin a word.
Text CapitaliseName(const Text& text);
// Decimal form; the totals are 64-bit, so this takes 64 bits.
Text NumberToText(int64_t value);
// As much of the text as forms a number; -1 when no text is left.
int32_t ParseNumber(const Text& text);
// Removes the host's colour codes (byte 3 and the byte after it) from the
// first 39 characters.
Text StripColourCodes(const Text& text);
// Appends what StripColourCodes gives for `text`.
void AppendWithoutColourCodes(Text& out, std::string_view text);
