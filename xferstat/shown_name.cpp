/*
 * Splits the trailing blanks off the name, converts the rest and appends one symbol per blank;
 * `*marked` is never cleared, so several calls can share it.
 */
#include "xferstat/shown_name.h"

#include "xferstat/column_text.h"
#include "xferstat/host_text.h"

void AppendShownName(std::string& out, std::string_view cp437, bool* marked) {
  const size_t blanks = TrailingBlanks(cp437);
  AppendHostText(out, cp437.substr(0, cp437.size() - blanks));
  for (size_t i = 0; i < blanks; ++i) out += kTrailingBlankSymbol;
  if (marked != nullptr && blanks > 0) *marked = true;
}

std::string ShownName(std::string_view cp437, bool* marked) {
  std::string text;
  AppendShownName(text, cp437, marked);
  return text;
}
