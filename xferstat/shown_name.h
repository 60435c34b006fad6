#pragma once
// An uploader's name as a person reads it on a page: its glyphs, with each
// blank at its end shown as U+2423, so that two names that differ only by
// such a blank do not look alike. The legend says what the mark means.

#include <string>
#include <string_view>

#include "xferstat/column_text.h"

constexpr const char* kBlankMarkLegend =
    "\xe2\x90\xa3 stands for a blank at the end of an uploader's name, which makes it another name than the one "
    "without it.";

// `cp437` as UTF-8 with its trailing blanks marked; `*marked` (when given)
// is set when there was one.
std::string ShownName(std::string_view cp437, bool* marked = nullptr);

// The same, appended to `out`.
void AppendShownName(std::string& out, std::string_view cp437, bool* marked = nullptr);
