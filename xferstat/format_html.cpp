// html: one self-contained UTF-8 page for a board's web site. Tables are
// written as the events arrive; the summary (totals and charts) is written at
// the end, after them in the file, and shown first by the stylesheet.

#include <string>
#include <vector>

#include "platform/local_time.h"
#include "xferstat/formats.h"
#include "xferstat/host_text.h"
#include "xferstat/html_chart.h"
#include "xferstat/html_escape.h"
#include "xferstat/html_file_row.h"
#include "xferstat/html_numbers.h"
#include "xferstat/html_page.h"
#include "xferstat/html_table.h"
#include "xferstat/shown_name.h"
#include "xferstat/svg_bar_chart.h"

namespace {

// A page holds this many table rows at most; past them it says how many
// there are and how to get them all, so that a browser can still show it.
constexpr uint64_t kPageRows = 5000;

const std::vector<HtmlColumn> kFileColumns = {
    {"File", false}, {"Size", true}, {"Uploader", false}, {"Description", false}};
const std::vector<HtmlColumn> kTopColumns = {
    {"Rank", true}, {"Uploader", false}, {"Files", true}, {"Size", true}, {"Areas", true}};
const std::vector<HtmlColumn> kAreaColumns = {
    {"Group", true}, {"Area", true},  {"Title", false}, {"Listing", false},  {"Status", false},
    {"Entries", true}, {"Files", true}, {"Size", true}, {"Uploaders", true}};
const std::vector<HtmlColumn> kDupeColumns = {{"Name", false}, {"Group", true}, {"Area", true},
                                              {"Title", false}, {"Uploader", false}, {"Size", true}};

uint64_t Unsigned(int64_t n) { return n > 0 ? static_cast<uint64_t>(n) : 0; }

std::string AreaTitle(const AreaRef& area) {
  return area.title.empty() ? std::string("(no title)") : HostText(area.title);
}

std::string AreaPlace(const AreaRef& area) {
  return "group " + std::to_string(area.group) + ", area " + std::to_string(area.number);
}

HtmlCell StatusCell(AreaStatus status) {
  HtmlCell cell = TextCell(AreaStatusName(status));
  cell.css_class = std::string("status-") + AreaStatusName(status);
  return cell;
}

void AppendParagraph(std::string& out, const char* css_class, const std::string& text) {
  out += "<p class=\"";
  out += css_class;
  out += "\">";
  AppendEscapedHtml(out, text);
  out += "</p>\n";
}

// The mark of a chart's bar for an area whose listing was not read whole.
std::string AreaMark(AreaStatus status) { return status == AreaStatus::Ok ? "" : AreaStatusName(status); }

class HtmlFormat : public ReportFormat {
 public:
  explicit HtmlFormat(const FormatContext& context) : out_(*context.out) {}

  void Begin(const Query& query) override {
    query_ = query;
    out_.Put(PageStart({query.title, query.description, LocalTimeIso8601(WallClockSeconds()), ""}));
    switch (query.view) {
      case View::Files: break;
      case View::Top:
        caption_ = query.by == TopMeasure::Bytes ? "Uploaders ranked by size" : "Uploaders ranked by files";
        columns_ = &kTopColumns;
        break;
      case View::Areas:
        caption_ = "Areas";
        columns_ = &kAreaColumns;
        break;
      case View::Dupes:
        caption_ = "File names found more than once";
        columns_ = &kDupeColumns;
        break;
    }
  }

  void AreaBegun(const AreaRef& area) override {
    std::string html = "<section class=\"area\">\n<h2>";
    AppendEscapedHtml(html, AreaTitle(area));
    html += "</h2>\n";
    AppendParagraph(html, "where", "Group " + std::to_string(area.group) + ", area " +
                                       std::to_string(area.number) + " · " + HostText(area.listing));
    out_.Put(html);
    table_open_ = false;
    hidden_in_area_ = 0;
  }

  // The hot path of a listing of a million entries: the row is written
  // straight into the output from the record.
  void EntryFields(const AreaRef& area, const FileFields& file) override {
    if (!RowShown()) {
      ++hidden_in_area_;
      return;
    }
    if (!table_open_) {
      caption_ = "Files in " + AreaTitle(area);
      columns_ = &kFileColumns;
      std::string html;
      OpenTable(html);
      out_.Put(html);
    }
    out_.Commit(PutHtmlFileRow(out_.Reserve(HtmlFileRowRoom(file)), file, &marked_));
  }

  // A row given as texts of their own: copied together, as a record holds
  // them, for EntryFields.
  void Entry(const AreaRef& area, const FileRow& file) override {
    row_texts_.assign(file.name).append(file.uploader).append(file.description);
    const std::string_view texts = row_texts_;
    const size_t uploader_at = file.name.size(), description_at = uploader_at + file.uploader.size();
    EntryFields(area, FileFields{texts.substr(0, uploader_at), texts.substr(description_at), file.bytes,
                                 texts.substr(uploader_at, file.uploader.size()), texts.data() + texts.size()});
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals& totals) override {
    std::string html;
    if (table_open_) AppendTableEnd(html);
    table_open_ = false;
    if (status == AreaStatus::Missing)
      AppendParagraph(html, "status-missing", "The listing could not be opened.");
    if (status == AreaStatus::Unreadable)
      AppendParagraph(html, "status-unreadable",
                      "The listing could not be read to its end; the entries before that are listed.");
    if (hidden_in_area_ > 0)
      AppendParagraph(html, "row-limit",
                      hidden_in_area_ == Unsigned(totals.files)
                          ? std::string("Its files are past the page's row limit and not listed here.")
                          : "Its last " + CountWithNoun(hidden_in_area_, "file is", "files are") +
                                " past the page's row limit and not listed here.");
    AppendParagraph(html, "area-total", FilesAndSizeText(totals.files, totals.bytes));
    html += "</section>\n";
    out_.Put(html);

    // The figure after a small bar is the file count alone, to fit beside the
    // longest bar on a phone; any trouble, the place and the size go on the
    // label's line, after the title (which alone is cut when long). The
    // trouble comes first: a phone's width can clip the end of the line, and
    // the place and size are in the area's section as well.
    std::string note;
    if (status != AreaStatus::Ok) note += std::string(" · listing ") + AreaStatusName(status);
    note += " (" + AreaPlace(area) + ") · " + FormatSize(Unsigned(totals.bytes));
    first_chart_.push_back({AreaTitle(area), Unsigned(totals.files), "", note, AreaMark(status)});
  }

  void UploaderRanked(const UploaderRow& row) override {
    if (RowShown()) {
      std::string html;
      OpenTable(html);
      AppendTableRow(html, kTopColumns,
                     {NumberCell(Unsigned(row.rank)), TextCell(ShownName(row.uploader, &marked_)),
                      NumberCell(Unsigned(row.files)), SizeCell(Unsigned(row.bytes)), NumberCell(Unsigned(row.areas))});
      out_.Put(html);
    }
    // The ranking comes in order: the first ones are the charts' bars, the
    // others only counted, so a host of a million uploaders keeps 30.
    if (first_chart_.size() < kChartBars) {
      const std::string label = ShownName(row.uploader, &marked_);
      first_chart_.push_back({label, Unsigned(row.files), ""});
      second_chart_.push_back({label, Unsigned(row.bytes), ""});
    } else {
      ++files_rest_.bars;
      files_rest_.value += Unsigned(row.files);
      ++bytes_rest_.bars;
      bytes_rest_.value += Unsigned(row.bytes);
    }
  }

  void AreaListed(const AreaRow& row) override {
    if (RowShown()) {
      std::string html;
      OpenTable(html);
      AppendTableRow(html, kAreaColumns,
                     {NumberCell(Unsigned(row.area.group)), NumberCell(Unsigned(row.area.number)),
                      TextCell(AreaTitle(row.area)), PathCell(HostText(row.area.listing)), StatusCell(row.status),
                      NumberCell(Unsigned(row.entries)), NumberCell(Unsigned(row.files)),
                      SizeCell(Unsigned(row.bytes)), NumberCell(Unsigned(row.uploaders))});
      out_.Put(html);
    }
    if (row.status == AreaStatus::Missing || row.status == AreaStatus::Unreadable) ++areas_failed_;
    std::string note = row.status == AreaStatus::Ok ? "" : std::string(" · ") + AreaStatusName(row.status);
    note += " (" + AreaPlace(row.area) + ")";
    first_chart_.push_back({AreaTitle(row.area), Unsigned(row.bytes), "", note, AreaMark(row.status)});
  }

  void DupeFound(const DupeGroup& dupe) override {
    std::string html;
    OpenTable(html);
    const std::string name = HostText(dupe.name);
    for (const DupePlace& place : dupe.places)
      if (RowShown())
        AppendTableRow(html, kDupeColumns,
                       {TextCell(name), NumberCell(Unsigned(place.area.group)), NumberCell(Unsigned(place.area.number)),
                        TextCell(AreaTitle(place.area)), TextCell(ShownName(place.uploader, &marked_)),
                        SizeCell(Unsigned(place.bytes))});
    dupe_places_ += dupe.places.size();
    out_.Put(html);
  }

  // top and dupes: a line per area whose listing failed, after the table.
  void ProblemArea(const AreaRef& area, AreaStatus status) override {
    std::string html;
    if (table_open_) AppendTableEnd(html);
    table_open_ = false;
    AppendParagraph(html, status == AreaStatus::Missing ? "status-missing" : "status-unreadable",
                    AreaTitle(area) + " (" + AreaPlace(area) + ") · " + HostText(area.listing) + ": " +
                        (status == AreaStatus::Missing ? "the listing could not be opened."
                                                       : "the listing could not be read to its end."));
    out_.Put(html);
    ++areas_failed_;
  }

  void End(const Summary& summary) override {
    std::string html;
    if (table_open_) AppendTableEnd(html);
    html += "<div class=\"summary\">\n";
    AppendParagraph(html, "totals", TotalsText(summary));
    if (summary.rows == 0) AppendParagraph(html, "empty", EmptyText());
    if (rows_ > kPageRows)
      AppendParagraph(html, "row-limit",
                      "This page lists the first " + WithThousands(kPageRows) + " of its " + WithThousands(rows_) +
                          " rows. All of them are in the same query written with --format csv or --format json.");
    if (marked_)
      AppendParagraph(html, "legend", kBlankMarkLegend);
    html += "<div class=\"charts\">\n";
    AppendCharts(html);
    html += "</div>\n</div>\n";
    html += PageEnd();
    out_.Put(html);
  }

 private:
  // Counts a table row; false when it is past the page's row limit.
  bool RowShown() { return rows_++ < kPageRows; }

  // Tables open at their first row, so a view that found nothing has none.
  void OpenTable(std::string& html) {
    if (table_open_) return;
    AppendTableStart(html, caption_, *columns_);
    table_open_ = true;
  }

  std::string TotalsText(const Summary& summary) const {
    const std::string selected = FilesAndSizeText(summary.total_files, summary.total_bytes);
    switch (query_.view) {
      case View::Files:
        return selected + " in " + CountWithNoun(Unsigned(summary.rows), "area", "areas");
      case View::Top:
        return selected + "; " + CountWithNoun(Unsigned(summary.rows), "uploader", "uploaders") + " shown" + Failed();
      case View::Areas: {
        std::string text = selected + " in " + CountWithNoun(Unsigned(summary.rows), "area", "areas");
        if (areas_failed_ > 0)
          text += "; " + CountWithNoun(areas_failed_, "listing", "listings") + " could not be read";
        return text;
      }
      case View::Dupes:
        return CountWithNoun(Unsigned(summary.rows), "file name", "file names") + " found more than once, in " +
               CountWithNoun(dupe_places_, "place", "places") + "; " + selected + " selected" + Failed();
    }
    return selected;
  }

  std::string Failed() const {
    return areas_failed_ == 0 ? "" : "; " + CountWithNoun(areas_failed_, "listing", "listings") + " could not be read";
  }

  const char* EmptyText() const {
    switch (query_.view) {
      case View::Areas: return "No area matched.";
      case View::Dupes: return "No file name occurs more than once.";
      default: return "No entry was selected.";
    }
  }

  void AppendCharts(std::string& html) {
    ChartRest rest;
    switch (query_.view) {
      case View::Files: {
        BarChart chart{"chart-area-files", "Selected files per area", ChartUnit::kCount, true,
                       LargestBars(first_chart_, kChartBars, rest)};
        AppendChartFigure(html, chart, ChartRestLine(rest, ChartUnit::kCount, "area", "areas"));
        break;
      }
      case View::Top: {
        const BarChart files{"chart-uploader-files", "Files per uploader", ChartUnit::kCount, false, first_chart_};
        const std::string files_rest = ChartRestLine(files_rest_, ChartUnit::kCount, "uploader", "uploaders");
        const BarChart bytes{"chart-uploader-bytes", "Size per uploader", ChartUnit::kBytes, false, second_chart_};
        const std::string bytes_rest = ChartRestLine(bytes_rest_, ChartUnit::kBytes, "uploader", "uploaders");
        // The measure the ranking follows comes first.
        if (query_.by == TopMeasure::Bytes) {
          AppendChartFigure(html, bytes, bytes_rest);
          AppendChartFigure(html, files, files_rest);
        } else {
          AppendChartFigure(html, files, files_rest);
          AppendChartFigure(html, bytes, bytes_rest);
        }
        break;
      }
      case View::Areas: {
        const BarChart chart{"chart-area-bytes", "Size per area", ChartUnit::kBytes, false,
                             LargestBars(first_chart_, kChartBars, rest)};
        AppendChartFigure(html, chart, ChartRestLine(rest, ChartUnit::kBytes, "area", "areas"));
        break;
      }
      case View::Dupes: break;
    }
  }

  OutputStream& out_;
  Query query_;
  bool table_open_ = false;
  std::string caption_;                          // of the table a first row opens
  const std::vector<HtmlColumn>* columns_ = &kFileColumns;
  std::vector<ChartBar> first_chart_;   // files: per area; top: files; areas: bytes
  std::vector<ChartBar> second_chart_;  // top: bytes
  ChartRest files_rest_, bytes_rest_;   // top: the uploaders past the charts' bars
  uint64_t areas_failed_ = 0;
  bool marked_ = false;  // a trailing blank was shown
  uint64_t dupe_places_ = 0;
  std::string row_texts_;  // Entry's copy of a row's texts
  uint64_t rows_ = 0;            // table rows, shown or not
  uint64_t hidden_in_area_ = 0;  // files of the area past the row limit
};

}  // namespace

std::unique_ptr<ReportFormat> MakeHtmlFormat(const FormatContext& context) {
  return std::make_unique<HtmlFormat>(context);
}
