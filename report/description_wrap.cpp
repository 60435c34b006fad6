#include "report/description_wrap.h"

#include "report/report_colours.h"
#include "report/report_output.h"

namespace {

constexpr size_t kDescriptionLimit = 78;
constexpr char kBlank = ' ';

void WriteDescriptionLine(TextFile& report, const Text& text) {
  WriteReportLine(report, kDescriptionColour + text + kResetColour);
}

}  // namespace

Text CleanDescription(const Text& description) {
  Text trimmed = TrimLeft(TrimRight(CutText(description, kDescriptionLimit)));
  Text out;
  out.reserve(trimmed.size());
  for (char c : trimmed)
    if (c != kBlank || out.empty() || out.back() != kBlank) out += c;
  return out;
}

void WrapDescription(TextFile& report, const Text& description, int16_t width, int16_t indent) {
  Text d = CleanDescription(description);
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  if (d.size() <= w) {
    WriteDescriptionLine(report, d);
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
  WriteDescriptionLine(report, first);
  Text continuation(indent > 0 ? static_cast<size_t>(indent) : 0, kBlank);
  WriteReportLine(report, continuation + kColon + kDescriptionColour + rest + kResetColour);
}
