#pragma once
// A strict RFC 4180 reader for checking csv output: fields split at
// commas, a quoted field may hold anything with its quotes doubled, every
// record ends with CR LF. False for anything else.

#include <string>
#include <vector>

inline bool ReadCsv(const std::string& text, std::vector<std::vector<std::string>>* rows) {
  rows->assign(1, {});
  std::string field;
  bool quoted = false, was_quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !was_quoted) {
      quoted = was_quoted = true;
    } else if (c == ',' || c == '\r') {
      if (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
      rows->back().push_back(field);
      field.clear();
      was_quoted = false;
      if (c == '\r') {
        rows->emplace_back();
        ++i;
      }
    } else if (c == '"' || c == '\n' || was_quoted) {
      return false;  // a bare quote or line feed, or bytes after a closing quote
    } else {
      field += c;
    }
  }
  if (quoted || !field.empty() || !rows->back().empty()) return false;  // the last record must end with CR LF
  rows->pop_back();
  return true;
}
