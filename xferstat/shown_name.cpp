#include "xferstat/shown_name.h"

#include "xferstat/column_text.h"
#include "xferstat/host_text.h"

std::string ShownName(std::string_view cp437, bool* marked) {
  const size_t blanks = TrailingBlanks(cp437);
  std::string text = HostText(cp437.substr(0, cp437.size() - blanks));
  for (size_t i = 0; i < blanks; ++i) text += kBlankMark;
  if (marked != nullptr && blanks > 0) *marked = true;
  return text;
}
