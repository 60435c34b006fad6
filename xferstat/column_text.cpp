/*
 * Measures, cuts and wraps text by columns; in UTF-8 a column starts at each byte that is not a
 * continuation byte. The views returned point into the caller's text, which must outlive them.
 */
#include "xferstat/column_text.h"

namespace {

bool StartsColumn(char byte, ColumnCount count) {
  return count == ColumnCount::Bytes || (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

size_t TextColumns(std::string_view text, ColumnCount count) {
  if (count == ColumnCount::Bytes) return text.size();
  size_t columns = 0;
  for (char c : text) columns += StartsColumn(c, count) ? 1 : 0;
  return columns;
}

std::string_view FirstColumns(std::string_view text, size_t columns, ColumnCount count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!StartsColumn(text[i], count)) continue;
    // Compares the columns before this one: for "abc" and 2 columns it stops at index 2 and
    // returns "ab".
    if (seen++ == columns) return text.substr(0, i);
  }
  return text;
}

std::vector<std::string_view> WrapAtBlanks(std::string_view text, size_t width, ColumnCount count) {
  if (width == 0) width = 1;
  std::vector<std::string_view> lines;
  while (TextColumns(text, count) > width) {
    // The first width + 1 columns: a blank just past the width still ends
    // a line that fills it.
    std::string_view head = FirstColumns(text, width + 1, count);
    size_t blank = head.rfind(' ');
    // A blank at index 0 would give an empty line, so the text is cut at the width instead.
    if (blank == std::string_view::npos || blank == 0) {
      std::string_view cut = FirstColumns(text, width, count);
      lines.push_back(cut);
      text.remove_prefix(cut.size());
    } else {
      // With width 5, "hello world" has the head "hello " and splits into "hello" and "world".
      lines.push_back(text.substr(0, blank));
      text.remove_prefix(blank + 1);
    }
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  lines.push_back(text);
  return lines;
}

size_t TrailingBlanks(std::string_view name) {
  size_t n = 0;
  while (n < name.size() && name[name.size() - 1 - n] == ' ') ++n;
  return n;
}
