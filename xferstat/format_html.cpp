// html: one self-contained UTF-8 page, every host text escaped.

#include <string>

#include "xferstat/formats.h"
#include "xferstat/host_text.h"

namespace {

// UTF-8 text with the five characters of markup replaced.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Host(const Text& bytes) { return Escape(HostText(bytes)); }
std::string Number(int64_t n) { return std::to_string(n); }

std::string Cells(std::initializer_list<std::string> cells, const char* tag = "td") {
  std::string row = "<tr>";
  for (const std::string& c : cells) row += std::string("<") + tag + ">" + c + "</" + tag + ">";
  return row + "</tr>\n";
}

class HtmlFormat : public ReportFormat {
 public:
  explicit HtmlFormat(const FormatContext& context) : out_(*context.out) {}

  void Begin(const Query& query) override {
    view_ = query.view;
    out_.Put("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
             Escape(query.title) + "</title>\n</head>\n<body>\n<h1>" + Escape(query.title) + "</h1>\n<p>" +
             Escape(query.description) + "</p>\n");
    switch (view_) {
      case View::Files: break;
      case View::Top:
        out_.Put("<table>\n" + Cells({"Rank", "Uploader", "Files", "Bytes", "Areas"}, "th"));
        break;
      case View::Areas:
        out_.Put("<table>\n" + Cells({"Group", "Area", "Title", "Listing", "Status", "Entries", "Files",
                                      "Bytes", "Uploaders"},
                                     "th"));
        break;
      case View::Dupes:
        out_.Put("<table>\n" + Cells({"Name", "Group", "Area", "Title", "Uploader", "Bytes"}, "th"));
        break;
    }
  }

  void AreaBegun(const AreaRef& area) override {
    out_.Put("<h2>Group #" + Number(area.group) + " Area #" + Number(area.number) + " " + Host(area.title) +
             "</h2>\n<table>\n" + Cells({"File", "Bytes", "Uploader", "Description"}, "th"));
  }

  void Entry(const AreaRef&, const FileRow& file) override {
    out_.Put(Cells({Host(file.name), Number(file.bytes), Host(file.uploader), Host(file.description)}));
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals& totals) override {
    out_.Put("</table>\n");
    if (status != AreaStatus::Ok)
      out_.Put("<p>" + Host(area.listing) + ": " + AreaStatusName(status) + "</p>\n");
    out_.Put("<p>" + Number(totals.files) + " files, " + Number(totals.bytes) + " bytes</p>\n");
  }

  void UploaderRanked(const UploaderRow& row) override {
    out_.Put(Cells({Number(row.rank), Host(row.uploader), Number(row.files), Number(row.bytes),
                    Number(row.areas)}));
  }

  void AreaListed(const AreaRow& row) override {
    out_.Put(Cells({Number(row.area.group), Number(row.area.number), Host(row.area.title),
                    Host(row.area.listing), AreaStatusName(row.status), Number(row.entries),
                    Number(row.files), Number(row.bytes), Number(row.uploaders)}));
  }

  void DupeFound(const DupeGroup& dupe) override {
    for (const DupePlace& p : dupe.places)
      out_.Put(Cells({Host(dupe.name), Number(p.area.group), Number(p.area.number), Host(p.area.title),
                      Host(p.uploader), Number(p.bytes)}));
  }

  void End(const Summary& summary) override {
    if (view_ != View::Files) out_.Put("</table>\n");
    out_.Put("<p>Total: " + Number(summary.total_files) + " files, " + Number(summary.total_bytes) +
             " bytes</p>\n</body>\n</html>\n");
  }

 private:
  OutputStream& out_;
  View view_ = View::Files;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeHtmlFormat(const FormatContext& context) {
  return std::make_unique<HtmlFormat>(context);
}
