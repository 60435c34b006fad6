// ansi: code page 437 bytes with the report's colours and CR LF, the form
// of a bulletin screen: no line shows more than 79 characters, so a screen
// of 80 columns never wraps one. The files view is the report itself: for
// one uploader it is byte for byte the XFERBY.TXT of that uploader (whose
// continuation line of a long description is the one line xferby writes);
// for any other query a long description's rest is wrapped again under its
// column.

#include <algorithm>

#include "dos/dos_path.h"
#include "host/user_record.h"
#include "report/area_heading.h"
#include "report/description_wrap.h"
#include "report/listing_short_name.h"
#include "report/report_colours.h"
#include "report/report_text.h"
#include "xferstat/column_text.h"
#include "xferstat/formats.h"
#include "xferstat/host_text.h"
#include "platform/terminal_text.h"

namespace {

constexpr size_t kScreenColumns = 79;  // visible characters of a bulletin line
constexpr size_t kDescriptionColumn = 56;
constexpr size_t kContinuationIndent = 20;

// A trailing blank of a name, shown as a blank on red so that names that
// differ only by it can be told apart; the name's colour goes on after it.
constexpr const char* kMarkedBlank = "\x1b[41m \x1b[40m";

// Whom the files view's header names: the one uploader asked for, or each
// selector in turn.
Text Uploaders(const Query& query) {
  Text who;
  for (const Text& key : query.uploaders) who += (who.empty() ? "" : ", ") + key;
  for (const Text& pattern : query.patterns) who += (who.empty() ? "" : ", ") + pattern;
  return who.empty() ? Text("Everyone") : who;
}

// One cell of a row: its colour, its visible text, and what follows the
// text inside the cell (the marked blanks of a name) with its columns.
struct Cell {
  const char* colour;
  Text text;
  size_t width;
  bool right = false;
  Text marks = "";
  size_t mark_columns = 0;
};

Cell Num(int64_t n, size_t width) { return {kNumberColour, NumberToText(n), width, true}; }

// A name with its trailing blanks marked.
Cell Key(const Text& key, size_t width) {
  const size_t blanks = TrailingBlanks(key);
  Cell cell{kLabelColour, key.substr(0, key.size() - blanks), width};
  for (size_t i = 0; i < blanks; ++i) cell.marks += kMarkedBlank;
  cell.mark_columns = blanks;
  return cell;
}

// The cells joined by blanks, reset at the end. When they do not fit the
// screen, the cell `elastic` gives up its padding and then its end.
Text Row(std::vector<Cell> cells, size_t elastic) {
  size_t columns = cells.size() - 1;
  for (const Cell& c : cells) columns += std::max(c.width, c.text.size() + c.mark_columns);
  Cell& e = cells[elastic];
  if (columns > kScreenColumns) {
    size_t over = columns - kScreenColumns;
    const size_t own = e.text.size() + e.mark_columns;
    const size_t padding = e.width > own ? e.width - own : 0;
    const size_t from_padding = std::min(over, padding);
    e.width -= from_padding;
    over -= from_padding;
    if (over > 0) {
      e.text.resize(e.text.size() - std::min(over, e.text.size()));
      e.width = e.text.size() + e.mark_columns;
    }
  }
  Text line;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Cell& c = cells[i];
    if (i > 0) line += ' ';
    line += c.colour;
    const size_t own = c.text.size() + c.mark_columns;
    const size_t pad = c.width > own ? c.width - own : 0;
    if (c.right) line.append(pad, ' ');
    line += c.text;
    line += c.marks;
    if (!c.right) line.append(pad, ' ');
  }
  return line;
}

// A coloured line, reset at its end; an empty one is the line end alone.
void Line(Text& out, const Text& text) {
  out += text;
  if (!text.empty()) out += kResetColour;
  out += kLineEnd;
}

// The entry line as the report writes it; a continuation line that would
// pass the screen's edge is wrapped again at blanks under its column.
void AppendScreenEntryLine(Text& out, const FileRow& file) {
  const size_t start = out.size();
  AppendEntryLine(out, file.name, file.bytes, file.description);
  const size_t second = out.find(kLineEnd, start) + 2;
  if (second >= out.size()) return;  // one line
  const Text lead = Text(kContinuationIndent, ' ') + kColon + kDescriptionColour;
  const size_t rest_begin = second + lead.size();
  const size_t rest_end = out.size() - std::char_traits<char>::length(kResetColour) - 2;
  if (rest_end - rest_begin + kContinuationIndent + 1 <= kScreenColumns) return;
  const Text rest = out.substr(rest_begin, rest_end - rest_begin);
  out.resize(second);
  for (std::string_view piece : WrapAtBlanks(rest, kDescriptionColumn, ColumnCount::Bytes)) {
    out += lead;
    out += piece;
    out += kResetColour;
    out += kLineEnd;
  }
}

// To a terminal, each control byte of host text (0-31, 127) travels as
// ESC and the byte with its high bit set (127 as 0xFF), so that it is told
// apart from the format's own ESC [ ... m; ForTerminal then writes every
// byte as its glyph and only the format's own sequences as they are.
Text Marked(std::string_view cp437) {
  Text out;
  out.reserve(cp437.size());
  for (unsigned char c : cp437) {
    if (c < 0x20 || c == 0x7F) {
      out += '\x1b';
      out += static_cast<char>(c == 0x7F ? 0xFF : (c | 0x80));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

class AnsiFormat : public ReportFormat {
 public:
  explicit AnsiFormat(const FormatContext& context)
      : out_(*context.out), terminal_(context.terminal), glyphs_(context.terminal_glyphs) {}

  void Begin(const Query& query) override {
    view_ = query.view;
    exact_report_ = query.one_uploader_report;
    Query marked = query;
    for (Text& key : marked.uploaders) key = Host(key);
    for (Text& pattern : marked.patterns) pattern = Host(pattern);
    Text head;
    switch (query.view) {
      case View::Files: {
        Text who = Uploaders(marked);
        // "Files Uploaded By " and the colon after the names.
        const size_t room = kScreenColumns - 19;
        if (who.size() > room) who = who.substr(0, room - 3) + "...";
        AppendReportHeader(head, who);
        break;
      }
      case View::Top: {
        Text title = query.top_count == 0 ? Text("Uploaders")
                                          : "Top " + NumberToText(query.top_count) +
                                                (query.top_count == 1 ? " Uploader" : " Uploaders");
        AppendReportHeaderTitled(head, title + (query.by == TopMeasure::Files ? " By Files" : " By Bytes"));
        Columns(head, Text("Rank ") + PadText("Uploader", kHandleRoom, false) + "  Files       Bytes Areas",
                Text(4, '-') + " " + Text(kHandleRoom, '-') + " " + Text(6, '-') + " " + Text(11, '-') + " " + Text(5, '-'));
        break;
      }
      case View::Areas:
        AppendReportHeaderTitled(head, "File Areas");
        Columns(head,
                Text("Grp  Area ") + PadText("Title", kAreaTitleWidth, false) +
                    " Status     Entries  Files       Bytes Users",
                Text(3, '-') + " " + Text(5, '-') + " " + Text(kAreaTitleWidth, '-') + " " + Text(10, '-') + " " +
                    Text(7, '-') + " " + Text(6, '-') + " " + Text(11, '-') + " " + Text(5, '-'));
        break;
      case View::Dupes: AppendReportHeaderTitled(head, "Files Found More Than Once"); break;
    }
    Emit(head);
  }

  void AreaBegun(const AreaRef& area) override {
    heading_ = AreaHeading(area.group, area.number, Host(area.title));
    section_started_ = false;
  }

  void Entry(const AreaRef&, const FileRow& stored) override {
    const FileRow* row = &stored;
    if (terminal_) {
      marked_row_ = FileRow{Marked(stored.name), Marked(stored.description), stored.bytes, Marked(stored.uploader)};
      row = &marked_row_;
    }
    const FileRow& file = *row;
    lines_.clear();
    if (!section_started_) {
      AppendHeadingBlock(lines_, heading_);
      section_started_ = true;
    }
    if (exact_report_) {
      AppendEntryLine(lines_, file.name, file.bytes, file.description);
    } else {
      AppendScreenEntryLine(lines_, file);
    }
    Emit(lines_);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals&) override {
    Text short_name = Host(ListingShortName(CutText(area.listing, kDosNameLimit)));
    lines_.clear();
    if (status == AreaStatus::Missing) AppendErrorBlock(lines_, short_name);
    if (status == AreaStatus::Unreadable) AppendAlertBlock(lines_, "Unable to read " + short_name + "!");
    Emit(lines_);
  }

  void UploaderRanked(const UploaderRow& row) override {
    lines_.clear();
    marked_ = marked_ || TrailingBlanks(row.uploader) > 0;
    Line(lines_, Row({Num(row.rank, 4), Key(Host(row.uploader), kHandleRoom), Num(row.files, 6), Num(row.bytes, 11),
                      Num(row.areas, 5)},
                     1));
    Emit(lines_);
  }

  void AreaListed(const AreaRow& row) override {
    lines_.clear();
    Line(lines_, Row({Num(row.area.group, 3), Num(row.area.number, 5), {kLabelColour, Host(row.area.title), kAreaTitleWidth},
                      {kDescriptionColour, AreaStatusName(row.status), 10}, Num(row.entries, 7), Num(row.files, 6),
                      Num(row.bytes, 11), Num(row.uploaders, 5)},
                     2));
    Emit(lines_);
  }

  void DupeFound(const DupeGroup& dupe) override {
    lines_.clear();
    Line(lines_, "");
    Line(lines_, kLabelColour + Host(dupe.name));
    for (const DupePlace& p : dupe.places) {
      marked_ = marked_ || TrailingBlanks(p.uploader) > 0;
      // The name keeps its room; the heading gives up what a long one needs.
      Cell key = Key(Host(p.uploader), kDupeUploaderWidth);
      const size_t key_columns = std::max(key.width, key.text.size() + key.mark_columns);
      const size_t heading = kScreenColumns - 2 - 1 - key_columns - 1 - 7;
      Line(lines_, "  " + Row({{kDescriptionColour, AreaHeading(p.area.group, p.area.number, Host(p.area.title)).substr(0, heading),
                                heading},
                               key, Num(p.bytes, 7)},
                              0));
    }
    Emit(lines_);
  }

  // After the rows: each area's heading and the report's own message for
  // its listing, as the files view words it.
  void ProblemArea(const AreaRef& area, AreaStatus status) override {
    const Text short_name = Host(ListingShortName(CutText(area.listing, kDosNameLimit)));
    lines_.clear();
    Line(lines_, "");
    Line(lines_, kLabelColour + AreaHeading(area.group, area.number, Host(area.title)).substr(0, kScreenColumns));
    Line(lines_, kAlertColour + Text(status == AreaStatus::Missing ? "Unable to access " : "Unable to read ") +
                     short_name.substr(0, kScreenColumns - 17) + "!");
    Emit(lines_);
  }

  void End(const Summary& summary) override {
    Text tail;
    if (view_ == View::Dupes && summary.rows == 0) {
      Line(tail, "");
      Line(tail, kLabelColour + Text("No file name occurs more than once."));
      Line(tail, "");
      Emit(tail);
      return;
    }
    AppendTotalsBlock(tail, summary.total_files, summary.total_bytes);
    if (marked_) {
      Line(tail, kLabelColour + Text(kMarkedBlank) + kLabelColour + " (a blank on red) is a blank at the end of a name.");
      Line(tail, "");
    }
    Emit(tail);
  }

 private:
  static constexpr size_t kAreaTitleWidth = 25;
  static constexpr size_t kDupeUploaderWidth = 30;

  // Host text as it goes into a line: as stored, or marked for a terminal.
  Text Host(std::string_view cp437) const { return terminal_ ? Marked(cp437) : Text(cp437); }

  // The bytes as they are; to a terminal, every byte but the format's own
  // ESC [ ... m, CR and LF as its glyph (a marked control byte as the
  // glyph of that byte).
  void Emit(std::string_view bytes) {
    if (!terminal_) {
      out_.Put(bytes);
      return;
    }
    shown_.clear();
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == '\r' || c == '\n') {
        shown_ += static_cast<char>(c);
        continue;
      }
      if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        shown_.append(bytes.substr(i, end + 1 - i));
        i = end;
        continue;
      }
      char glyph = static_cast<char>(c);
      if (c == 0x1B && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80) {
        const unsigned char marked = static_cast<unsigned char>(bytes[++i]);
        glyph = static_cast<char>(marked == 0xFF ? 0x7F : (marked & 0x1F));
      }
      const std::string_view one(&glyph, 1);
      if (glyphs_ != nullptr)
        AppendGlyphsIn(shown_, one, *glyphs_);
      else
        AppendHostText(shown_, one);
    }
    out_.Put(shown_);
  }

  static void Columns(Text& out, const Text& heads, const Text& dashes) {
    Line(out, "");
    Line(out, kNumberColour + heads);
    Line(out, kNumberColour + dashes);
  }

  OutputStream& out_;
  bool terminal_ = false;
  const GlyphEncoding* glyphs_ = nullptr;  // a terminal whose locale is not UTF-8
  FileRow marked_row_;
  std::string shown_;
  View view_ = View::Files;
  bool exact_report_ = false;
  bool marked_ = false;  // a trailing blank was shown
  Text heading_;
  bool section_started_ = false;
  Text lines_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeAnsiFormat(const FormatContext& context) {
  return std::make_unique<AnsiFormat>(context);
}
