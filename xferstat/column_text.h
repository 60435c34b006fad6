#pragma once
// Laying out host text in columns of a fixed width: wrapping at blanks and
// the blanks at the end of a name, which no column shows.

#include <string_view>
#include <vector>

// How a text counts columns: one a byte (code page 437), or one a UTF-8
// character.
enum class ColumnCount { Bytes, Utf8 };

// The columns `text` takes.
size_t TextColumns(std::string_view text, ColumnCount count);
// The longest start of `text` that takes at most `columns` columns, never
// cutting a UTF-8 character in two.
std::string_view FirstColumns(std::string_view text, size_t columns, ColumnCount count);

// `text` in lines of at most `width` columns (at least 1), split at blanks:
// the blank where a line is split is dropped, and a word longer than the
// width is split at the width. An empty text gives one empty line.
std::vector<std::string_view> WrapAtBlanks(std::string_view text, size_t width, ColumnCount count);

// The number of blanks that end `name`.
size_t TrailingBlanks(std::string_view name);

// What text shows for each blank that ends a name, in UTF-8: U+2423 OPEN
// BOX, which common fonts hold.
constexpr std::string_view kTrailingBlankSymbol = "\xe2\x90\xa3";
