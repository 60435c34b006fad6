// ansi: code page 437 bytes with the report's colours and CR LF, the form
// of a bulletin screen. The files view is the report itself: for one
// uploader it is byte for byte the XFERBY.TXT of that uploader.

#include "platform/dos_path.h"
#include "report/area_heading.h"
#include "report/listing_short_name.h"
#include "report/report_colours.h"
#include "report/report_text.h"
#include "xferstat/formats.h"

namespace {

// Whom the files view's header names: the one uploader asked for, or each
// selector in turn.
Text Uploaders(const Query& query) {
  Text who;
  for (const Text& key : query.uploaders) who += (who.empty() ? "" : ", ") + key;
  for (const Text& pattern : query.patterns) who += (who.empty() ? "" : ", ") + pattern;
  return who.empty() ? Text("Everyone") : who;
}

Text Cell(const Text& colour, const Text& text, int width, bool right) {
  return colour + PadText(text, width, right);
}

Text Num(int64_t n, int width) { return Cell(kNumberColour, NumberToText(n), width, true); }

// A coloured line, reset at its end; an empty one is the line end alone.
void Line(Text& out, const Text& text) {
  out += text;
  if (!text.empty()) out += kResetColour;
  out += kLineEnd;
}

class AnsiFormat : public ReportFormat {
 public:
  explicit AnsiFormat(const FormatContext& context) : out_(*context.out) {}

  void Begin(const Query& query) override {
    view_ = query.view;
    Text head;
    switch (query.view) {
      case View::Files: AppendReportHeader(head, Uploaders(query)); break;
      case View::Top: {
        Text title = query.top_count == 0 ? Text("Uploaders") : "Top " + NumberToText(query.top_count) + (query.top_count == 1 ? " Uploader" : " Uploaders");
        AppendReportHeaderTitled(head, title + (query.by == TopMeasure::Files ? " By Files" : " By Bytes"));
        Columns(head, Text("Rank ") + PadText("Uploader", 36, false) + "  Files       Bytes Areas",
                Text(4, '-') + " " + Text(36, '-') + " " + Text(6, '-') + " " + Text(11, '-') + " " + Text(5, '-'));
        break;
      }
      case View::Areas:
        AppendReportHeaderTitled(head, "File Areas");
        Columns(head, Text("Grp  Area ") + PadText("Title", 39, false) + " Status     Entries  Files       Bytes Users",
                Text(3, '-') + " " + Text(5, '-') + " " + Text(39, '-') + " " + Text(10, '-') + " " + Text(7, '-') +
                    " " + Text(6, '-') + " " + Text(11, '-') + " " + Text(5, '-'));
        break;
      case View::Dupes: AppendReportHeaderTitled(head, "Files Found More Than Once"); break;
    }
    out_.Put(head);
  }

  void AreaBegun(const AreaRef& area) override {
    heading_ = AreaHeading(area.group, area.number, area.title);
    section_started_ = false;
  }

  void Entry(const AreaRef&, const FileRow& file) override {
    lines_.clear();
    if (!section_started_) {
      AppendHeadingBlock(lines_, heading_);
      section_started_ = true;
    }
    AppendEntryLine(lines_, file.name, file.bytes, file.description);
    out_.Put(lines_);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals&) override {
    Text short_name = ListingShortName(CutText(area.listing, kDosNameLimit));
    lines_.clear();
    if (status == AreaStatus::Missing) AppendErrorBlock(lines_, short_name);
    if (status == AreaStatus::Unreadable) AppendAlertBlock(lines_, "Unable to read " + short_name + "!");
    out_.Put(lines_);
  }

  void UploaderRanked(const UploaderRow& row) override {
    lines_.clear();
    Line(lines_, Num(row.rank, 4) + " " + Cell(kLabelColour, row.uploader, 36, false) + " " + Num(row.files, 6) +
                     " " + Num(row.bytes, 11) + " " + Num(row.areas, 5));
    out_.Put(lines_);
  }

  void AreaListed(const AreaRow& row) override {
    lines_.clear();
    Line(lines_, Num(row.area.group, 3) + " " + Num(row.area.number, 5) + " " +
                     Cell(kLabelColour, row.area.title, 39, false) + " " +
                     Cell(kDescriptionColour, AreaStatusName(row.status), 10, false) + " " + Num(row.entries, 7) +
                     " " + Num(row.files, 6) + " " + Num(row.bytes, 11) + " " + Num(row.uploaders, 5));
    out_.Put(lines_);
  }

  void DupeFound(const DupeGroup& dupe) override {
    lines_.clear();
    Line(lines_, "");
    Line(lines_, kLabelColour + dupe.name);
    for (const DupePlace& p : dupe.places)
      Line(lines_, "  " + Cell(kDescriptionColour, AreaHeading(p.area.group, p.area.number, p.area.title), 63, false) +
                       " " + Cell(kLabelColour, p.uploader, 36, false) + " " + Num(p.bytes, 7));
    out_.Put(lines_);
  }

  void End(const Summary& summary) override {
    Text tail;
    if (view_ == View::Dupes && summary.rows == 0) {
      Line(tail, "");
      Line(tail, kLabelColour + Text("No file name occurs more than once."));
      Line(tail, "");
      out_.Put(tail);
      return;
    }
    AppendTotalsBlock(tail, summary.total_files, summary.total_bytes);
    out_.Put(tail);
  }

 private:
  static void Columns(Text& out, const Text& heads, const Text& dashes) {
    Line(out, "");
    Line(out, kNumberColour + heads);
    Line(out, kNumberColour + dashes);
  }

  OutputStream& out_;
  View view_ = View::Files;
  Text heading_;
  bool section_started_ = false;
  Text lines_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeAnsiFormat(const FormatContext& context) {
  return std::make_unique<AnsiFormat>(context);
}
