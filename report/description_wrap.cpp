#include "report/description_wrap.h"

#include <algorithm>
#include <string_view>

#include "report/report_colours.h"
#include "report/report_output.h"

namespace {

constexpr size_t kDescriptionLimit = 78;
constexpr char kBlank = ' ';

void AppendDescriptionLine(Text& out, std::string_view text) {
  out += kDescriptionColour;
  out += text;
  out += kResetColour;
  out += kLineEnd;
}

// Most descriptions have nothing to drop: no blank at either end and none
// after another. A pass without jumps tells.
bool NothingToDrop(const char* in, size_t end) {
  bool doubled = false;
  for (size_t i = 1; i < end; ++i) doubled |= (in[i] == kBlank) & (in[i - 1] == kBlank);
  return end > 0 && !doubled && in[0] != kBlank && in[end - 1] != kBlank;
}

// The cleaned description: its own first characters when nothing is
// dropped, otherwise the text cleaned into `storage`.
std::string_view Cleaned(const Text& description, Text* storage) {
  size_t end = std::min(description.size(), kDescriptionLimit);
  if (NothingToDrop(description.data(), end)) return std::string_view(description.data(), end);
  *storage = CleanDescription(description);
  return *storage;
}

std::string_view WithoutBlanksBefore(std::string_view text) {
  while (!text.empty() && text.front() == kBlank) text.remove_prefix(1);
  return text;
}

std::string_view WithoutBlanksAfter(std::string_view text) {
  while (!text.empty() && text.back() == kBlank) text.remove_suffix(1);
  return text;
}

}  // namespace

// One pass over the first 78 characters: leading blanks are dropped, a
// blank after a blank is dropped, and the one trailing blank that can be
// left goes last. The same as trimming both ends and collapsing the runs.
Text CleanDescription(const Text& description) {
  size_t end = std::min(description.size(), kDescriptionLimit);
  const char* in = description.data();
  if (NothingToDrop(in, end)) return Text(in, end);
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

// The pieces are views of the cleaned text, appended where they stand.
void AppendWrappedDescription(Text& out, const Text& description, int16_t width, int16_t indent) {
  Text storage;
  std::string_view d = Cleaned(description, &storage);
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
  std::string_view first, rest;
  if (k > 0) {
    first = WithoutBlanksAfter(d.substr(0, k));
    rest = WithoutBlanksBefore(d.substr(k));
  } else {
    // No blank to split at: the word longer than the column is cut at the
    // width rather than lost.
    first = d.substr(0, w);
    rest = WithoutBlanksBefore(d.substr(w));
  }
  AppendDescriptionLine(out, first);
  out.append(indent > 0 ? static_cast<size_t>(indent) : 0, kBlank);
  out += kColon;
  AppendDescriptionLine(out, rest);
}
