/*
 * Writes a file's table row through a bare pointer into room the caller has set aside.
 * HtmlFileRowRoom adds up the longest form of every piece and PutHtmlFileRow then writes them
 * without checking for space, so a piece added to one must be added to the other. Host bytes are
 * looked up in a table made once from AppendEscapedHtml.
 */
#include "xferstat/html_file_row.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "xferstat/column_text.h"
#include "xferstat/host_escape.h"
#include "xferstat/host_text.h"
#include "xferstat/html_escape.h"
#include "xferstat/html_numbers.h"
#include "xferstat/shown_name.h"

namespace {

// A host byte in a page: its glyph, escaped as text in a page is (no glyph
// is a control character, so only & < > " ' change).
const HostByteTable kHtmlBytes = MakeHostByteTableFrom([](std::string& out, char b) {
  AppendEscapedHtml(out, HostText(std::string_view(&b, 1)));
});

char* Put(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

char* PutHost(char* p, std::string_view cp437, const char* readable_end) {
  // The five characters are the printable ones AppendEscapedHtml changes; the two lists must stay
  // the same.
  return PutEscapedHost<'&', '<', '>', '"', '\''>(p, cp437, readable_end, kHtmlBytes);
}

// The fixed pieces around the cells; the headings need no escape.
constexpr std::string_view kFileStart = "<tr><td data-label=\"File\">";
constexpr std::string_view kSizeStart = "</td><td class=\"num\" data-label=\"Size\"><data value=\"";
constexpr std::string_view kUploaderStart = "</data></td><td data-label=\"Uploader\">";
constexpr std::string_view kDescriptionStart = "</td><td data-label=\"Description\">";
constexpr std::string_view kRowEnd = "</td></tr>\n";

}  // namespace

size_t HtmlFileRowRoom(const FileFields& file) {
  // 20 is the digits of the largest uint64_t, 2 the quote and bracket that end the data value.
  return kFileStart.size() + kSizeStart.size() + 20 + 2 + kFormattedNumberRoom + kUploaderStart.size() +
         kDescriptionStart.size() + kRowEnd.size() +
         EscapedHostRoom(file.name.size() + file.description.size(), kHtmlBytes.longest) +
         EscapedHostRoom(file.uploader.size(), std::max<size_t>(kHtmlBytes.longest, kTrailingBlankSymbol.size()));
}

size_t HtmlHostRoom(size_t bytes) { return EscapedHostRoom(bytes, kHtmlBytes.longest); }

char* PutHtmlHost(char* p, std::string_view cp437, const char* readable_end) { return PutHost(p, cp437, readable_end); }

char* PutHtmlFileRow(char* p, const FileFields& file, bool* marked) {
  // A negative size is shown as 0 instead of wrapping to a huge number.
  const uint64_t bytes = file.bytes > 0 ? static_cast<uint64_t>(file.bytes) : 0;
  p = Put(p, kFileStart);
  p = PutHost(p, file.name, file.record_end);
  p = Put(p, kSizeStart);
  p = std::to_chars(p, p + 20, bytes).ptr;
  p = Put(p, "\">");
  p = PutFormatSize(p, bytes);
  p = Put(p, kUploaderStart);
  // The blanks are cut off before the name is escaped, then written as one symbol apiece.
  // `*marked` is set but not cleared here, so one flag can gather the answer over many rows.
  const size_t blanks = TrailingBlanks(file.uploader);
  p = PutHost(p, file.uploader.substr(0, file.uploader.size() - blanks), file.record_end);
  for (size_t i = 0; i < blanks; ++i) p = Put(p, kTrailingBlankSymbol);
  *marked = *marked || blanks > 0;
  p = Put(p, kDescriptionStart);
  p = PutHost(p, file.description, file.record_end);
  return Put(p, kRowEnd);
}
