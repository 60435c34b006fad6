// text: UTF-8 with LF line ends and aligned columns, for a person at a
// terminal or in a mail; in colour when asked. To a terminal whose locale
// is not UTF-8 the glyphs are written in the locale's encoding with ASCII
// stand-ins, as xferby writes its final screen text, so no byte 0x80-0x9F
// (a C1 control there) reaches it.
//
// The layout keeps to the width it is given (one column less, so that a
// terminal of that width never wraps a line): descriptions and titles wrap
// at blanks under their column, a listing that does not fit moves to a line
// of its own, and only a name too long for the whole line is cut. Width 0
// writes every record on one line and cuts nothing.

#include <algorithm>
#include <cstring>

#include "host/dir_entry.h"
#include "platform/stderr_line.h"
#include "platform/terminal_text.h"
#include "report/area_heading.h"
#include "report/description_wrap.h"
#include "xferstat/argument_text.h"
#include "xferstat/column_text.h"
#include "xferstat/formats.h"
#include "xferstat/host_text.h"
#include "xferstat/text_file_row.h"

namespace {

// Fields as long as a record's rooms allow, for the room of a line.
FileFields LongestRecordFields() {
  static const std::string text(kDescriptionRoom, 'x');
  static_assert(kDescriptionRoom >= kUploaderRoom && kDescriptionRoom >= kFileNameRoom);
  FileFields fields;
  fields.name = std::string_view(text).substr(0, kFileNameRoom);
  fields.uploader = std::string_view(text).substr(0, kUploaderRoom);
  fields.description = text;
  return fields;
}

// A column's text, aligned to the right or the left of `width`.
Text PadRight(const Text& text, int width) { return PadText(text, width, true); }
Text PadLeft(const Text& text, int width) { return PadText(text, width, false); }

// SGR sequences of the few colours used; empty without colour.
struct Palette {
  const char* heading = "";
  const char* number = "";
  const char* name = "";
  const char* alert = "";
  const char* reset = "";
};

constexpr Palette kColours{"\x1b[1;33m", "\x1b[32m", "\x1b[1;36m", "\x1b[1;31m", "\x1b[0m"};
constexpr Palette kPlain{};

std::string Number(int64_t n) { return std::to_string(n); }

// Column widths. The files view: "  NAME  SIZE  UPLOADER  DESCRIPTION".
constexpr size_t kNameWidth = kTextNameWidth;
constexpr size_t kSizeWidth = kTextSizeWidth;
constexpr size_t kUploaderWidth = kTextUploaderWidth;
constexpr size_t kWideUploaderWidth = kTextWideUploaderWidth;
constexpr size_t kFilesFixed = kTextFilesFixed;
constexpr size_t kLeastDescription = kTextLeastDescription;
constexpr size_t kUnderIndent = kTextUnderIndent;
// The areas view: "GRP AREA  TITLE  STATUS ENTRIES FILES BYTES USERS".
constexpr size_t kAreaTitleStart = 3 + 1 + 5 + 2;
constexpr size_t kAreasFixed = kAreaTitleStart + 2 + 10 + 1 + 7 + 1 + 6 + 1 + 11 + 1 + 5;
constexpr size_t kLeastTitle = 12;
constexpr size_t kWholeTitle = 39;
// The dupes view: "  HEADING  UPLOADER  BYTES".
constexpr size_t kDupesFixed = 2 + 2 + 2 + kSizeWidth;
constexpr size_t kDupeHeadingWidth = 42;
constexpr size_t kLeastHeading = 10;

class TextFormat : public ReportFormat {
 public:
  explicit TextFormat(const FormatContext& context)
      : out_(*context.out),
        c_(context.colour ? kColours : kPlain),
        glyphs_(context.terminal_glyphs),
        usable_(context.width > 0 ? static_cast<size_t>(context.width) - 1 : 0),
        files_layout_{usable_, c_.name, c_.number, c_.reset},
        plain_rows_(PlainTextRowsFor(files_layout_)) {}

  void Begin(const Query& query) override {
    view_ = query.view;
    for (std::string_view line : Wrapped(query.description, ColumnCount::Utf8))
      Put(c_.heading + Local(std::string(line)) + c_.reset + "\n");
    switch (query.view) {
      case View::Files: break;
      case View::Top:
        Put("\n" + PadRight("Rank", 4) + "  " + PadLeft("Uploader", kWideUploaderWidth) + "  " + PadRight("Files", 7) +
            "  " + PadRight("Bytes", 12) + "  " + PadRight("Areas", 5) + "\n");
        break;
      case View::Areas:
        title_width_ = usable_ == 0 ? kWholeTitle : std::clamp(usable_ - std::min(usable_, kAreasFixed), kLeastTitle, kWholeTitle);
        Put("\n" + PadRight("Grp", 3) + " " + PadRight("Area", 5) + "  " + PadLeft("Title", static_cast<int>(title_width_)) +
            "  " + PadLeft("Status", 10) + " " + PadRight("Entries", 7) + " " + PadRight("Files", 6) + " " +
            PadRight("Bytes", 11) + " " + PadRight("Users", 5) + (ListingFits(0) ? "  Listing" : "") + "\n");
        break;
      case View::Dupes: break;
    }
  }

  void AreaBegun(const AreaRef& area) override {
    Put("\n");
    const Text heading = AreaHeading(area.group, area.number, area.title);
    for (std::string_view line : Wrapped(heading, ColumnCount::Bytes))
      Put(std::string(c_.heading) + Host(line) + c_.reset + "\n");
  }

  // The hot path of a listing of a million entries: in UTF-8, each line
  // is written straight into the output from the record, as Entry would
  // write it.
  void EntryFields(const AreaRef& area, const FileFields& file) override {
    if (glyphs_ != nullptr) {
      ReportFormat::EntryFields(area, file);
      return;
    }
    // The fields of a record are never longer than their room: the room
    // for the longest of them serves every line.
    const bool in_record = file.name.size() <= kFileNameRoom && file.uploader.size() <= kUploaderRoom &&
                           file.description.size() <= kDescriptionRoom;
    char* p = out_.Reserve(in_record ? record_row_room_ : TextFileRowRoom(file, files_layout_));
    out_.Commit(PutTextFileRow(p, file, files_layout_, &description_, &marked_));
  }

  void EntryRecords(const AreaRef& area, const uint8_t* first, size_t count) override {
    if (glyphs_ != nullptr) {
      ReportFormat::EntryRecords(area, first, count);
      return;
    }
    PutTextRecordRows(out_, first, count, record_row_room_, files_layout_, plain_rows_, &description_, &marked_);
  }

  void Entry(const AreaRef&, const FileRow& file) override {
    const size_t uploader_width = usable_ == 0 || usable_ >= 90 ? kWideUploaderWidth : kUploaderWidth;
    const size_t column = kFilesFixed + uploader_width + 2;
    line_.assign("  ");
    line_ += c_.name;
    HostCell(file.name, kNameWidth);
    line_ += c_.reset;
    line_ += "  ";
    line_ += c_.number;
    line_ += PadRight(Number(file.bytes), static_cast<int>(kSizeWidth));
    line_ += c_.reset;
    line_ += "  ";
    size_t columns = kFilesFixed + KeyCell(file.uploader, uploader_width, kFilesFixed);
    std::string_view description = CleanedDescription(file.description, &description_);
    if (usable_ == 0) {
      line_ += "  ";
      AppendHost(line_, description);
      line_ += '\n';
      out_.Put(line_);
      return;
    }
    // Beside the line when the column is wide enough, else under it.
    const bool beside = usable_ >= column + kLeastDescription;
    const size_t indent = beside ? column : kUnderIndent;
    std::vector<std::string_view> lines = WrapAtBlanks(description, usable_ - indent, ColumnCount::Bytes);
    size_t first = 0;
    if (beside && columns + 2 <= column && !description.empty()) {
      line_.append(column - columns, ' ');
      AppendHost(line_, lines[0]);
      first = 1;
    }
    TrimLineEnd();
    line_ += '\n';
    for (size_t i = first; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      line_.append(indent, ' ');
      AppendHost(line_, lines[i]);
      line_ += '\n';
    }
    out_.Put(line_);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals& totals) override {
    if (status != AreaStatus::Ok) {
      const std::string name = AreaStatusName(status);
      if (usable_ == 0 || 2 + 8 + area.listing.size() + 1 + name.size() <= usable_)
        Put("  " + std::string(c_.alert) + "listing " + Host(area.listing) + " " + name + c_.reset + "\n");
      else
        Put("  " + std::string(c_.alert) + "listing " + name + ":\n    " + Host(Cut(area.listing, usable_ - 4)) +
            c_.reset + "\n");
    }
    Put("  " + Counts(totals.files, totals.bytes) + "\n");
  }

  void UploaderRanked(const UploaderRow& row) override {
    line_.assign(PadRight(Number(row.rank), 4));
    line_ += "  ";
    line_ += c_.name;
    const std::string numbers = "  " + PadRight(Number(row.files), 7) + "  " + PadRight(Number(row.bytes), 12) + "  " +
                                PadRight(Number(row.areas), 5);
    KeyCell(row.uploader, kWideUploaderWidth, line_.size() - std::strlen(c_.name) + numbers.size());
    line_ += c_.reset;
    line_ += numbers + "\n";
    out_.Put(line_);
  }

  void AreaListed(const AreaRow& row) override {
    line_.assign(PadRight(Number(row.area.group), 3) + " " + PadRight(Number(row.area.number), 5) + "  ");
    std::vector<std::string_view> title = usable_ == 0 ? std::vector<std::string_view>{row.area.title}
                                                       : WrapAtBlanks(row.area.title, title_width_, ColumnCount::Bytes);
    HostCell(title[0], title_width_);
    line_ += "  " + PadLeft(AreaStatusName(row.status), 10) + " " + PadRight(Number(row.entries), 7) + " " +
             PadRight(Number(row.files), 6) + " " + PadRight(Number(row.bytes), 11) + " " +
             PadRight(Number(row.uploaders), 5);
    const bool beside = ListingFits(row.area.listing.size());
    if (beside) line_ += "  " + Host(row.area.listing);
    line_ += '\n';
    for (size_t i = 1; i < title.size(); ++i) {
      line_.append(kAreaTitleStart, ' ');
      AppendHost(line_, title[i]);
      line_ += '\n';
    }
    if (!beside) {
      line_.append(kAreaTitleStart, ' ');
      AppendHost(line_, std::string_view(row.area.listing).substr(0, usable_ - std::min(usable_, kAreaTitleStart)));
      line_ += '\n';
    }
    out_.Put(line_);
  }

  void DupeFound(const DupeGroup& dupe) override {
    Put("\n" + std::string(c_.name) + Host(dupe.name) + c_.reset + "\n");
    for (const DupePlace& p : dupe.places) {
      const Text heading = AreaHeading(p.area.group, p.area.number, p.area.title);
      const size_t key = std::max(kWideUploaderWidth, p.uploader.size());
      size_t width = kDupeHeadingWidth + 21;
      if (usable_ > 0) width = std::max(kLeastHeading, usable_ - std::min(usable_, kDupesFixed + key));
      line_.assign("  ");
      HostCell(Cut(heading, width), width);
      line_ += "  ";
      KeyCell(p.uploader, kWideUploaderWidth, 2 + width + 2 + 2 + kSizeWidth);
      line_ += "  " + std::string(c_.number) + PadRight(Number(p.bytes), static_cast<int>(kSizeWidth)) + c_.reset + "\n";
      out_.Put(line_);
    }
  }

  // After the rows: the heading once, then the area and its listing.
  void ProblemArea(const AreaRef& area, AreaStatus status) override {
    if (!problems_shown_) Put("\n" + std::string(c_.alert) + "Listings that could not be read:" + c_.reset + "\n");
    problems_shown_ = true;
    const Text heading = AreaHeading(area.group, area.number, area.title);
    for (std::string_view line : Wrapped(heading, ColumnCount::Bytes)) Put("  " + Host(line) + "\n");
    const std::string name = AreaStatusName(status);
    const Text listing = usable_ == 0 ? area.listing : Cut(area.listing, usable_ - std::min<size_t>(usable_, 4 + 8 + 1 + name.size()));
    Put("    " + std::string(c_.alert) + "listing " + Host(listing) + " " + name + c_.reset + "\n");
  }

  void End(const Summary& summary) override {
    if (view_ == View::Dupes && summary.rows == 0) {
      Put("\nNo file name occurs more than once.\n");
      return;
    }
    Put("\n" + std::string(c_.heading) + "Total: " + Counts(summary.total_files, summary.total_bytes) + c_.reset +
        "\n");
    if (marked_) {
      Put("\n");
      const std::string legend =
          Marker() + " stands for a blank at the end of an uploader's name, which makes it another name than the one without it.";
      for (std::string_view line : Wrapped(legend, ColumnCount::Utf8)) Put(std::string(line) + "\n");
    }
  }

 private:
  void AppendHost(std::string& out, std::string_view cp437) const {
    if (glyphs_ != nullptr) {
      AppendGlyphsIn(out, cp437, *glyphs_);
    } else {
      AppendHostText(out, cp437);
    }
  }
  std::string Host(std::string_view cp437) const {
    std::string out;
    AppendHost(out, cp437);
    return out;
  }
  // Text made of ASCII and host glyphs (the query line), as host text is
  // written.
  std::string Local(const std::string& utf8) const {
    if (glyphs_ == nullptr) return utf8;
    Text cp437;
    return Utf8ToCp437(utf8, &cp437) ? Host(cp437) : EscapeAllButAscii(utf8);
  }
  static std::string Counts(int64_t files, int64_t bytes) {
    return Number(files) + (files == 1 ? " file, " : " files, ") + Number(bytes) + (bytes == 1 ? " byte" : " bytes");
  }
  // Lines of at most the usable width; the text whole at width 0.
  std::vector<std::string_view> Wrapped(std::string_view text, ColumnCount count) const {
    if (usable_ == 0) return {text};
    return WrapAtBlanks(text, usable_, count);
  }
  // The first columns of `cp437` that fit `width`, with a mark where it is cut.
  static Text Cut(const Text& cp437, size_t width) {
    if (cp437.size() <= width) return cp437;
    return cp437.substr(0, width > 0 ? width - 1 : 0) + '>';
  }
  // Host text padded to `width` columns: one glyph per byte.
  void HostCell(std::string_view cp437, size_t width) {
    AppendHost(line_, cp437);
    if (cp437.size() < width) line_.append(width - cp437.size(), ' ');
  }
  // The blank that stands for a blank at a name's end, told apart from none.
  std::string Marker() const { return glyphs_ != nullptr ? "~" : std::string(kTrailingBlankSymbol); }
  // An uploader padded to `width`, its trailing blanks shown as the marker;
  // cut only when the line's other `others` columns leave it no room. The
  // columns written.
  size_t KeyCell(std::string_view key, size_t width, size_t others) {
    size_t room = usable_ > others ? usable_ - others : 8;
    if (usable_ == 0 || room > key.size()) room = key.size();
    const size_t blanks = TrailingBlanks(key);
    const bool cut = room < key.size();
    std::string_view shown = key.substr(0, cut ? (room > 0 ? room - 1 : 0) : key.size() - blanks);
    AppendHost(line_, shown);
    size_t columns = shown.size();
    if (cut) {
      line_ += '>';
      ++columns;
    } else {
      for (size_t i = 0; i < blanks; ++i) line_ += Marker();
      columns += blanks;
      marked_ = marked_ || blanks > 0;
    }
    if (columns < width) line_.append(width - columns, ' ');
    return std::max(columns, width);
  }
  // Whether a listing of `columns` fits at the end of an areas row.
  bool ListingFits(size_t columns) const {
    return usable_ == 0 || kAreasFixed + title_width_ + 2 + std::max<size_t>(columns, 7) <= usable_;
  }
  void TrimLineEnd() {
    while (!line_.empty() && line_.back() == ' ') line_.pop_back();
  }
  void Put(const std::string& text) { out_.Put(text); }

  OutputStream& out_;
  View view_ = View::Files;
  Palette c_;
  const GlyphEncoding* glyphs_;
  size_t usable_;            // columns a line may fill; 0: no limit
  TextFilesLayout files_layout_;
  PlainTextRows plain_rows_;
  size_t record_row_room_ = TextFileRowRoom(LongestRecordFields(), files_layout_);
  size_t title_width_ = kWholeTitle;  // areas
  bool marked_ = false;      // a trailing blank was shown
  bool problems_shown_ = false;
  std::string line_;         // reused from line to line
  Text description_;         // a cleaned description, when it needs a copy
};

}  // namespace

std::unique_ptr<ReportFormat> MakeTextFormat(const FormatContext& context) {
  return std::make_unique<TextFormat>(context);
}
