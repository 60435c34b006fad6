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

// The description cleaned in one pass over its first 78 characters:
// leading blanks are dropped, a blank after a blank is dropped, and the one
// trailing blank that can be left goes last (the same as trimming both ends
// and collapsing the runs). Most descriptions have nothing to drop: they
// are their own first characters, not copied. Any other is cleaned into
// `storage` from the first blank it drops on.
std::string_view Cleaned(std::string_view description, Text* storage) {
  const size_t end = std::min(description.size(), kDescriptionLimit);
  const char* in = description.data();
  size_t i = 0;
  while (i < end && (in[i] != kBlank || (i > 0 && in[i - 1] != kBlank))) ++i;
  if (i == end && (end == 0 || in[end - 1] != kBlank)) return std::string_view(in, end);
  storage->reserve(end);
  storage->assign(in, i);
  for (; i < end; ++i) {
    const char c = in[i];
    if (c == kBlank && (storage->empty() || storage->back() == kBlank)) continue;
    *storage += c;
  }
  if (!storage->empty() && storage->back() == kBlank) storage->pop_back();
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

Text CleanDescription(const Text& description) {
  Text storage;
  std::string_view cleaned = Cleaned(description, &storage);
  if (cleaned.data() == storage.data()) return storage;  // cleaned into it
  return Text(cleaned);
}

void WrapDescription(TextFile& report, const Text& description, int16_t width, int16_t indent) {
  Text out;
  AppendWrappedDescription(out, description, width, indent);
  WriteReport(report, out);
}

// The pieces are views of the cleaned text, appended where they stand.
void AppendWrappedDescription(Text& out, std::string_view description, int16_t width, int16_t indent) {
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
