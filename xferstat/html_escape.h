#pragma once
// Escaping of UTF-8 text for an HTML page, in element content and in
// double- or single-quoted attribute values alike.

#include <string>
#include <string_view>

// Appends `utf8` with & < > " ' written as character references, so no
// text can open a tag, an attribute or a reference. A byte sequence that is
// not valid UTF-8, and every control character but tab, line feed and
// carriage return, becomes U+FFFD, which keeps the page valid.
void AppendEscapedHtml(std::string& out, std::string_view utf8);
std::string EscapeHtml(std::string_view utf8);

// Appends host text (code page 437 bytes) as the UTF-8 of its glyphs,
// escaped as above: what AppendEscapedHtml makes of HostText(cp437), in one
// step and a run of plain characters at a time.
void AppendEscapedHostText(std::string& out, std::string_view cp437);
