/*
 * Builds the report's lines in a caller's text and writes nothing itself. The header, alert and
 * totals blocks go through `Line`, which adds the line end, while headings and entries are
 * appended piece by piece to spare temporary texts. Coloured pieces set their own colour first, so
 * each block can be appended on its own.
 */
#include "report/report_text.h"

#include <charconv>

#include "report/description_wrap.h"
#include "report/program_identity.h"
#include "report/report_colours.h"

namespace {

constexpr int kHeadingWidth = 77;
constexpr size_t kSizeWidth = 7;
constexpr int kTotalWidth = 10;
constexpr int16_t kDescriptionWidth = 56;
// A 12-character name, its colon and a 7-column size fill 20 columns, so a continuation line's
// colon stands under the one after the size.
constexpr int16_t kContinuationIndent = 20;

void Line(Text& out, const Text& text) {
  out += text;
  out += kLineEnd;
}

void TotalLine(Text& out, const char* label, int64_t value) {
  // `Text(label)` is needed because two character pointers cannot be added.
  Line(out, kLabelColour + Text(label) + kColon + " " + kNumberColour +
                PadText(NumberToText(value), kTotalWidth, true) + kResetColour);
}

}  // namespace

void AppendReportHeader(Text& out, const Text& uploader_name) {
  AppendReportHeaderTitled(out, "Files Uploaded By " + CapitaliseName(uploader_name));
}

void AppendReportHeaderTitled(Text& out, const Text& title) {
  Line(out, "");
  Line(out, kLabelColour + Text(ProgramTitle) + kColon + " " + kNumberColour + "Version " + ProgramVersion +
                kResetColour);
  Line(out, "");
  Line(out, "\x1b[1;33;40m" + title + kColon + kResetColour);
}

// Written once per area with a match: appended in place, the fixed lines
// made once.
void AppendHeadingBlock(Text& out, const Text& heading) {
  static const Text column_heads = Text(kLineEnd) + kNumberColour + "Filename.Ext: Bytes : Description" +
                                   kResetColour + kLineEnd + kNumberColour + Text(12, '-') + " " + Text(7, '-') +
                                   " " + Text(56, '-') + kResetColour + kLineEnd;
  out += kLineEnd;
  out += kLineEnd;
  static const Text dashes(kTextLimit, '-');
  out += kLabelColour;
  AppendCentred(out, heading, kHeadingWidth);
  out += kResetColour;
  out += kLineEnd;
  out += kLabelColour;
  // The dashes match the heading's length and are centred in the same width, so they fall right
  // under it; only a heading longer than the ready-made row needs a text of its own.
  if (heading.size() <= dashes.size())
    AppendCentred(out, std::string_view(dashes).substr(0, heading.size()), kHeadingWidth);
  else
    AppendCentred(out, Text(heading.size(), '-'), kHeadingWidth);
  out += kResetColour;
  out += kLineEnd;
  out += column_heads;
}

void AppendAlertBlock(Text& out, const Text& message) {
  Line(out, "");
  Line(out, "");
  Line(out, kAlertColour + message + kResetColour);
}

void AppendErrorBlock(Text& out, const Text& short_name) {
  AppendAlertBlock(out, "Unable to access " + short_name + "!");
}

// Written in place: an entry line is what a large report is made of.
void AppendEntryLine(Text& out, std::string_view file_name, int64_t size, std::string_view description) {
  out += kLabelColour;
  out += file_name;
  out += kColon;
  out += kNumberColour;
  // A 64-bit number takes at most 20 characters with its sign, so the conversion cannot run out of
  // room. It writes no terminator, hence the explicit length.
  char digits[24];
  const size_t length = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, size).ptr - digits);
  // 1234 gets three blanks before it; a size of eight digits or more is kept whole and pushes the
  // description right.
  if (length < kSizeWidth) out.append(kSizeWidth - length, ' ');
  out.append(digits, length);
  out += kSizeColon;
  AppendWrappedDescription(out, description, kDescriptionWidth, kContinuationIndent);
}

void AppendTotalsBlock(Text& out, int64_t files, int64_t bytes) {
  Line(out, "");
  Line(out, "");
  Line(out, Text(kNumberColour) + "Total  Statistics" + kResetColour);
  Line(out, Text(kNumberColour) + Text(17, '-') + kResetColour);
  TotalLine(out, "Files", files);
  TotalLine(out, "Bytes", bytes);
  Line(out, "");
}
