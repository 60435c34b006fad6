#pragma once
// The description column of one report entry.

#include <cstdint>
#include <string_view>

#include "text/text_helpers.h"

// Cleans `description` (its first 78 characters, trimmed, inner runs of
// blanks made single) and appends it in colour for the rest of the entry
// line, then the line end, to `out`. A text longer than `width` is split
// once at the last blank within the first `width` characters (a first word
// longer than the column is cut at the width) and the rest goes whole onto
// one continuation line: `indent` blanks, a red colon, the rest.
void AppendWrappedDescription(Text& out, std::string_view description, int16_t width, int16_t indent);

// The cleaning step alone: a part of `description` itself when nothing
// inside it is dropped, else the cleaned text in `storage`.
std::string_view CleanedDescription(std::string_view description, Text* storage);
// The same, where the bytes after `description` up to `readable_end` may
// be read (not used): with 80 of them from its start, as a record's field
// has, its blanks are found in one pass of whole blocks.
std::string_view CleanedDescription(std::string_view description, const char* readable_end, Text* storage);
// The same as a text of its own.
Text CleanDescription(const Text& description);
