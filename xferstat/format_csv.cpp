// csv: RFC 4180 in UTF-8: a header row, CR LF line ends, a field quoted
// when it holds a quote, a comma, CR or LF, its quotes doubled. A text cell
// that a spreadsheet would take for a formula gets a leading apostrophe.

#include <charconv>

#include "report/area_heading.h"
#include "xferstat/formats.h"
#include "xferstat/host_escape.h"
#include "xferstat/host_text.h"

namespace {

// A host byte in a CSV field: its glyph, a quote doubled; a quote and a
// comma are marked, as they make the field quoted (no glyph is a CR or an
// LF).
HostByteTable MakeCsvBytes() {
  HostByteTable table = MakeHostByteTableFrom([](std::string& out, char b) {
    AppendHostText(out, std::string_view(&b, 1));
    if (b == '"') out += '"';
  });
  table.marks[static_cast<unsigned char>('"')] = 1;
  table.marks[static_cast<unsigned char>(',')] = 1;
  return table;
}
const HostByteTable kCsvBytes = MakeCsvBytes();

class CsvFormat : public ReportFormat {
 public:
  explicit CsvFormat(const FormatContext& context) : out_(*context.out) {}

  void Begin(const Query& query) override {
    view_ = query.view;
    switch (query.view) {
      case View::Files: Header("group,area,title,file,bytes,uploader,description"); break;
      case View::Top: Header("rank,uploader,files,bytes,areas"); break;
      case View::Areas: Header("group,area,title,listing,status,entries,files,bytes,uploaders"); break;
      case View::Dupes: Header("name,group,area,title,uploader,bytes"); break;
    }
  }

  // The area's fields of its file rows, made once per area.
  void AreaBegun(const AreaRef& area) override {
    AreaFields(area);
    area_fields_ = row_;
    area_fields_ += ',';
    row_.clear();
    fields_ = 0;
  }

  // The hot path of a listing of a million entries: each row written
  // straight into the output from the record, as Entry would write it.
  void EntryFields(const AreaRef&, const FileFields& file) override {
    const size_t longest = kCsvBytes.longest;
    size_t room = area_fields_.size() + 32 + 3 * 4 + 8 +
                  EscapedHostRoom(file.name.size() + file.uploader.size() + file.description.size(), longest);
    char* p = out_.Reserve(room);
    std::memcpy(p, area_fields_.data(), area_fields_.size());
    p += area_fields_.size();
    p = PutHost(p, file.name, file.record_end);
    *p++ = ',';
    p = std::to_chars(p, p + 24, file.bytes).ptr;
    *p++ = ',';
    p = PutHost(p, file.uploader, file.record_end);
    *p++ = ',';
    p = PutHost(p, file.description, file.record_end);
    std::memcpy(p, "\r\n", 2);
    out_.Commit(p + 2);
  }

  // A listing that could not be read is a row of its own: no file, and
  // the listing and its status where the description goes.
  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals&) override {
    if (status == AreaStatus::Ok) return;
    AreaFields(area);
    Utf8("");
    Utf8("");
    Utf8("");
    std::string problem = HostText(area.listing) + ": " + AreaStatusName(status);
    Field(StartsLikeAFormula(problem) ? "'" + problem : problem);
    EndRow();
  }

  // top: a row without rank or numbers whose uploader cell says which
  // listing failed; dupes: a row without name, uploader cell the same.
  void ProblemArea(const AreaRef& area, AreaStatus status) override {
    std::string problem = HostText(area.listing) + ": " + AreaStatusName(status);
    if (StartsLikeAFormula(problem)) problem.insert(0, 1, '\'');
    if (view_ == View::Top) {
      Utf8("");
      Field(problem + " (" + HostText(AreaHeading(area.group, area.number, area.title)) + ")");
      Utf8("");
      Utf8("");
      Utf8("");
    } else {
      Utf8("");
      AreaFields(area);
      Field(problem);
      Utf8("");
    }
    EndRow();
  }

  void UploaderRanked(const UploaderRow& row) override {
    Number(row.rank);
    Host(row.uploader);
    Number(row.files);
    Number(row.bytes);
    Number(row.areas);
    EndRow();
  }

  void AreaListed(const AreaRow& row) override {
    AreaFields(row.area);
    Host(row.area.listing);
    Utf8(AreaStatusName(row.status));
    Number(row.entries);
    Number(row.files);
    Number(row.bytes);
    Number(row.uploaders);
    EndRow();
  }

  void DupeFound(const DupeGroup& dupe) override {
    for (const DupePlace& p : dupe.places) {
      Host(dupe.name);
      AreaFields(p.area);
      Host(p.uploader);
      Number(p.bytes);
      EndRow();
    }
  }

  void End(const Summary&) override {}

 private:
  // A field is written as it stands and put in quotes afterwards when it
  // met a quote or a comma (rarely). Host text that starts like a formula
  // starts with one of = + - @ as it stands: the bytes of TAB and CR are
  // written as glyphs.
  static char* PutHost(char* p, std::string_view cp437, const char* readable_end) {
    char* start = p;
    if (!cp437.empty() && std::string_view("=+-@").find(cp437.front()) != std::string_view::npos) *p++ = '\'';
    uint8_t quoted = 0;
    char* end = PutEscapedHost<'"', ','>(p, cp437, readable_end, kCsvBytes, &quoted);
    if (quoted == 0) return end;
    std::memmove(start + 1, start, static_cast<size_t>(end - start));
    *start = '"';
    end[1] = '"';
    return end + 2;
  }
  void Header(const char* names) {
    out_.Put(names);
    out_.Put("\r\n");
  }
  void AreaFields(const AreaRef& area) {
    Number(area.group);
    Number(area.number);
    Host(area.title);
  }
  void Host(std::string_view cp437) {
    text_.clear();
    AppendHostText(text_, cp437);
    if (StartsLikeAFormula(text_)) text_.insert(0, 1, '\'');
    Field(text_);
  }
  void Utf8(std::string_view utf8) { Field(utf8); }
  // Spreadsheets run a cell that begins with one of these as a formula
  // (TAB and CR too, after they trim it); callers type descriptions.
  static bool StartsLikeAFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  }
  void Number(int64_t n) { Field(std::to_string(n)); }
  void Field(std::string_view utf8) {
    if (fields_++ > 0) row_ += ',';
    if (utf8.find_first_of("\",\r\n") == std::string_view::npos) {
      row_ += utf8;
      return;
    }
    row_ += '"';
    for (char c : utf8) {
      if (c == '"') row_ += '"';
      row_ += c;
    }
    row_ += '"';
  }
  void EndRow() {
    row_ += "\r\n";
    out_.Put(row_);
    row_.clear();
    fields_ = 0;
  }

  OutputStream& out_;
  View view_ = View::Files;
  std::string row_;
  int fields_ = 0;  // in row_
  std::string text_;
  std::string area_fields_;  // group, area and title of the area begun, and a comma
};

}  // namespace

std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatContext& context) {
  return std::make_unique<CsvFormat>(context);
}
