#include "report/description_wrap.h"

#include <algorithm>

#include "report/report_colours.h"
#include "report/report_output.h"

namespace {

constexpr size_t kDescriptionLimit = 78;
constexpr char kBlank = ' ';

void AppendDescriptionLine(Text& out, const Text& text) {
  out += kDescriptionColour;
  out += text;
  out += kResetColour;
  out += kLineEnd;
}

}  // namespace

// One pass over the first 78 characters: leading blanks are dropped, a
// blank after a blank is dropped, and the one trailing blank that can be
// left goes last. The same as trimming both ends and collapsing the runs.
Text CleanDescription(const Text& description) {
  size_t end = std::min(description.size(), kDescriptionLimit);
  // Most descriptions have nothing to drop: no blank at either end and
  // none after another. A pass without jumps tells, and such a text is
  // taken as it stands.
  const char* in = description.data();
  bool doubled = false;
  for (size_t i = 1; i < end; ++i) doubled |= (in[i] == kBlank) & (in[i - 1] == kBlank);
  if (end > 0 && !doubled && in[0] != kBlank && in[end - 1] != kBlank) return Text(in, end);
  Text out;
  out.reserve(end);
  for (size_t i = 0; i < end; ++i) {
    char c = description[i];
    if (c == kBlank && (out.empty() || out.back() == kBlank)) continue;
    out += c;
  }
  if (!out.empty() && out.back() == kBlank) out.pop_back();
  return out;
}

void WrapDescription(TextFile& report, const Text& description, int16_t width, int16_t indent) {
  Text out;
  AppendWrappedDescription(out, description, width, indent);
  WriteReport(report, out);
}

void AppendWrappedDescription(Text& out, const Text& description, int16_t width, int16_t indent) {
  Text d = CleanDescription(description);
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  if (d.size() <= w) {
    AppendDescriptionLine(out, d);
    return;
  }
  // The split point: the last blank among the first w characters. A blank
  // right after them is not looked at, so a word ending exactly at the
  // width still moves to the continuation line.
  size_t k = w;
  while (k > 0 && d[k - 1] != kBlank) --k;
  Text first;
  Text rest;
  if (k > 0) {
    first = TrimRight(d.substr(0, k));
    rest = TrimLeft(d.substr(k));
  } else {
    // No blank to split at: the word longer than the column is cut at the
    // width rather than lost.
    first = d.substr(0, w);
    rest = TrimLeft(d.substr(w));
  }
  AppendDescriptionLine(out, first);
  out.append(indent > 0 ? static_cast<size_t>(indent) : 0, kBlank);
  out += kColon;
  AppendDescriptionLine(out, rest);
}
