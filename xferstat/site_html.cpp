// The html site. One walk feeds the views the data files and the index are
// made from (files, top, areas, dupes) and, beside them, the area pages,
// written as each listing is read, and the spool the uploader pages are
// written from after the walk.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/local_time.h"
#include "host/dir_entry.h"
#include "xferstat/formats.h"
#include "xferstat/host_text.h"
#include "xferstat/html_chart.h"
#include "xferstat/html_escape.h"
#include "xferstat/html_numbers.h"
#include "xferstat/html_style.h"
#include "xferstat/html_table.h"
#include "xferstat/key_table.h"
#include "xferstat/query_text.h"
#include "xferstat/site_build.h"
#include "xferstat/site_names.h"
#include "xferstat/site_spool.h"
#include "xferstat/svg_bar_chart.h"

namespace {

// Rows of each table on the index; the lists hold them all.
constexpr size_t kIndexRows = 100;

constexpr const char* kStyleSheetFile = "style.css";

// AreaEntry writes the cells of this table by hand, from area_cells_[0] to [3], so a column added
// or moved here has to be changed there too. WriteUploaderPages does the same with
// kUploaderFileColumns.
const std::vector<HtmlColumn> kAreaFileColumns = {
    {"File", false}, {"Size", true}, {"Uploader", false}, {"Description", false}};
const std::vector<HtmlColumn> kUploaderFileColumns = {{"File", false}, {"Size", true}, {"Description", false}};
const std::vector<HtmlColumn> kTopColumns = {
    {"Rank", true}, {"Uploader", false}, {"Files", true}, {"Size", true}, {"Areas", true}};
const std::vector<HtmlColumn> kAreaColumns = {{"Group", true},   {"Area", true},  {"Title", false},
                                              {"Status", false}, {"Entries", true}, {"Files", true},
                                              {"Size", true},    {"Uploaders", true}};
const std::vector<HtmlColumn> kDupeColumns = {{"Name", false}, {"Group", true}, {"Area", true},
                                              {"Title", false}, {"Uploader", false}, {"Size", true}};

// What the site's pages add to the single page's stylesheet: links and the
// lines of links.
constexpr const char* kSiteStyle =
    "a{color:var(--bar)}\n"
    "a:visited{color:var(--muted)}\n"
    "nav{margin:.1rem 0 .5rem;overflow-wrap:anywhere}\n"
    "nav.pages{margin:1rem 0}\n"
    "ul.downloads{padding-left:1.2rem}\n"
    "@media print{nav{display:none}a{color:inherit;text-decoration:none}}\n";

// Turns a signed count or size into the unsigned form the cells and charts take. Negative values
// give 0, so -5 becomes 0 and not a huge number.
uint64_t Unsigned(int64_t n) { return n > 0 ? static_cast<uint64_t>(n) : 0; }

std::string AreaTitle(const AreaRef& area) {
  return area.title.empty() ? std::string("(no title)") : HostText(area.title);
}

// Only `text` is escaped. `css_class` goes into the attribute as it is, so callers pass fixed
// class names or names built from AreaStatusName.
void AppendParagraph(std::string& out, const char* css_class, const std::string& text) {
  out += "<p class=\"";
  out += css_class;
  out += "\">";
  AppendEscapedHtml(out, text);
  out += "</p>\n";
}

void AppendLinkParagraph(std::string& out, const std::string& href, const std::string& text) {
  out += "<p><a href=\"";
  AppendEscapedHtml(out, href);
  out += "\">";
  AppendEscapedHtml(out, text);
  out += "</a></p>\n";
}

HtmlCell LinkCell(std::string text, std::string link) {
  HtmlCell cell = TextCell(std::move(text));
  cell.link = std::move(link);
  return cell;
}

HtmlCell StatusCell(AreaStatus status) {
  HtmlCell cell = TextCell(AreaStatusName(status));
  cell.css_class = std::string("status-") + AreaStatusName(status);
  return cell;
}

const char* ProblemText(AreaStatus status) {
  switch (status) {
    case AreaStatus::Missing: return "The listing could not be opened.";
    case AreaStatus::Unreadable: return "The listing could not be read to its end; the entries before that are listed.";
    case AreaStatus::Skipped: return "The area is marked as skipped; its listing was not read.";
    case AreaStatus::Ok: break;
  }
  return "";
}

// Every event of a view to several formats.
class TeeFormat : public ReportFormat {
 public:
  // Keeps plain pointers and does not own the formats, so they must outlive the tee. Each event
  // reaches them in list order.
  explicit TeeFormat(std::vector<ReportFormat*> to) : to_(std::move(to)) {}
  void Begin(const Query& query) override {
    for (ReportFormat* f : to_) f->Begin(query);
  }
  void AreaBegun(const AreaRef& area) override {
    for (ReportFormat* f : to_) f->AreaBegun(area);
  }
  void EntryFields(const AreaRef& area, const FileFields& fields) override {
    for (ReportFormat* f : to_) f->EntryFields(area, fields);
  }
  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals& totals) override {
    for (ReportFormat* f : to_) f->AreaEnded(area, status, totals);
  }
  void UploaderRanked(const UploaderRow& row) override {
    for (ReportFormat* f : to_) f->UploaderRanked(row);
  }
  void AreaListed(const AreaRow& row) override {
    for (ReportFormat* f : to_) f->AreaListed(row);
  }
  void DupeFound(const DupeGroup& dupe) override {
    for (ReportFormat* f : to_) f->DupeFound(dupe);
  }
  void End(const Summary& summary) override {
    for (ReportFormat* f : to_) f->End(summary);
  }

 private:
  std::vector<ReportFormat*> to_;
};

// The rows of top and areas, kept for the index and the lists.
class RowsKept : public ReportFormat {
 public:
  void Begin(const Query&) override {}
  void UploaderRanked(const UploaderRow& row) override { uploaders.push_back(row); }
  void AreaListed(const AreaRow& row) override { areas.push_back(row); }
  void End(const Summary& s) override { summary = s; }

  std::vector<UploaderRow> uploaders;
  std::vector<AreaRow> areas;
  Summary summary;
};

// A data file for download: a format of a view written to the site.
struct DataFile {
  // `file` is declared before `format`, so the stream exists when its address goes into the
  // FormatContext, and the format is destroyed before the stream it points to.
  DataFile(SiteOutput& site, const char* path, const char* format_name)
      : path(path), file(site, path), format(MakeFormat(format_name, FormatContext{&file.stream()})) {}
  const char* path;
  SiteStream file;
  std::unique_ptr<ReportFormat> format;
};

// What the site knows of an uploader key.
struct KeyInfo {
  // `files` and `bytes` grow with each selected entry in AreaEntry and are final only after the
  // walk; the headings and row counts of the uploader pages rely on that.
  Text key;
  std::string stem;
  uint64_t files = 0;
  int64_t bytes = 0;
};

// During the walk each area and entry event goes to the three views, whose tees feed the data
// files and the kept rows, and then to the area page being built. AreaEntry also hashes the file
// name and adds the entry to the spool. Finish turns the kept rows, the hashes and the spool into
// the remaining pages. Calls must come in the walk's order: WalkBegun, then for each area
// AreaBegun, its entries and AreaEnded, then Finish.
class HtmlSite : public ViewObserver {
 public:
  // Members are initialised in the order they are declared, and the tees take pointers into the
  // data files and the kept rows, so those must stay declared before the tees. DupesPages gets a
  // reference to a site still under construction and only stores it.
  HtmlSite(SiteOutput& site, const Options& o, const Selection& s)
      : site_(site), options_(o), selection_(s), rows_per_page_(o.site_rows_per_page),
        spool_(o.site_spool_rows_per_pass), csv_(site, "data/files.csv", "csv"),
        jsonl_(site, "data/files.jsonl", "jsonl"), top_json_(site, "data/top.json", "json"),
        areas_json_(site, "data/areas.json", "json"), files_tee_({csv_.format.get(), jsonl_.format.get()}),
        top_tee_({top_json_.format.get(), &top_rows_}), areas_tee_({areas_json_.format.get(), &area_rows_}),
        dupes_pages_(*this) {
    files_view_ = MakeFilesView(files_tee_);
    top_view_ = MakeTopView(top_tee_, 0, o.by);
    areas_view_ = MakeAreasView(areas_tee_);
    views_ = {files_view_.get(), top_view_.get(), areas_view_.get()};
    for (const HtmlColumn& c : kAreaFileColumns) area_cells_.push_back(CellStart(c));
    for (const HtmlColumn& c : kUploaderFileColumns) uploader_cells_.push_back(CellStart(c));
    // The result goes to Fail under the name "(scratch)", as those of the later spool passes do,
    // so a spool failure is kept with the site's other failures.
    site_.Fail("(scratch)", spool_.Open(site_.tree));
  }

  // DupesPages is not among the views and gets no walk events, but Begin makes its pager here.
  // WriteDupes uses that pager, so this must have run before Finish.
  void WalkBegun() override {
    files_tee_.Begin(QueryFor(View::Files));
    top_tee_.Begin(QueryFor(View::Top));
    areas_tee_.Begin(QueryFor(View::Areas));
    dupes_pages_.Begin(QueryFor(View::Dupes));
  }

  void AreaBegun(const AreaRef& area, int64_t index, int64_t total) override {
    for (ViewObserver* v : views_) v->AreaBegun(area, index, total);
    // No page is started yet: whether the area is skipped is known only at AreaEnded, and a
    // skipped area gets no page. `area_` keeps a copy for StartAreaPage to use later.
    area_started_ = false;
    area_ = area;
    area_totals_ = AreaTotals{};
  }

  void Entry(const AreaRef& area, const EntryRecord& entry) override {
    for (ViewObserver* v : views_) v->Entry(area, entry);
    AreaEntry(entry);
  }
  // The views get the block in one call, so they may count it as a whole; the page needs a row per
  // record and steps through it.
  void Entries(const AreaRef& area, const uint8_t* first, size_t count) override {
    for (ViewObserver* v : views_) v->Entries(area, first, count);
    for (size_t i = 0; i < count; ++i) AreaEntry(EntryRecord{first + i * kDirEntryBytes});
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t entries, int sys_errno) override {
    for (ViewObserver* v : views_) v->AreaEnded(area, status, entries, sys_errno);
    if (status == AreaStatus::Skipped) return;
    // An area without a selected entry has had no AreaEntry call, so its page is started here;
    // otherwise this does nothing. A missing listing thus still has a page for the area lists to
    // link to.
    StartAreaPage();
    std::string& body = area_page_->body();
    CloseTable(body);
    if (area_totals_.files == 0 && status == AreaStatus::Ok) AppendParagraph(body, "empty", "No file was selected.");
    if (status != AreaStatus::Ok) AppendParagraph(body, ("status-" + std::string(AreaStatusName(status))).c_str(), ProblemText(status));
    AppendParagraph(body, "area-total",
                    FilesAndSizeText(area_totals_.files, area_totals_.bytes) + " of " +
                        CountWithNoun(Unsigned(entries), "entry", "entries") + " read");
    area_page_->Finish();
    area_page_.reset();
  }

  void Finish() override {
    // The order matters. The views must finish before the data files are closed and before the
    // kept rows are used. WriteDupes comes before WriteIndex because the index shows
    // dupes_pages_.names, which End sets.
    for (ViewObserver* v : views_) v->Finish();
    summary_ = files_view_->summary();
    for (DataFile* d : {&csv_, &jsonl_, &top_json_, &areas_json_}) d->file.Close();
    WriteDupes();
    WriteUploaderPages();
    WriteUploaderList();
    WriteAreaList();
    WriteIndex();
    site_.Write(kStyleSheetFile, std::string(HtmlStyleSheet()) + kSiteStyle);
  }

 private:
  // The dupes view's rows, written as pages as they come.
  class DupesPages : public ReportFormat {
   public:
    explicit DupesPages(HtmlSite& site) : site_(site) {}
    void Begin(const Query& query) override {
      pager_ = std::make_unique<HtmlPager>(site_.site_, "", "dupes", site_.Heading("File names found more than once", query.description, ""),
                                           site_.rows_per_page_);
    }
    void DupeFound(const DupeGroup& dupe) override {
      const std::string name = HostText(dupe.name);
      for (const DupePlace& place : dupe.places) {
        // Full is tested before a row is added and not after, so a page is turned only when a
        // further row exists. The table is closed first, because the next row goes to a new page
        // body. One name's places may fall on two pages.
        if (pager_->Full()) {
          site_.CloseTable(pager_->body());
          pager_->Turn();
        }
        site_.OpenTable(pager_->body(), "Names found more than once", kDupeColumns);
        AppendTableRow(pager_->body(), kDupeColumns,
                       {TextCell(name), NumberCell(Unsigned(place.area.group)),
                        LinkCell(std::to_string(place.area.number), site_.AreaLink(place.area, "")),
                        TextCell(AreaTitle(place.area)),
                        LinkCell(HostText(place.uploader), site_.UploaderLink(place.uploader, "")),
                        SizeCell(Unsigned(place.bytes))});
        pager_->AddRow();
        ++places_;
      }
    }
    void End(const Summary& summary) override {
      std::string& body = pager_->body();
      site_.CloseTable(body);
      if (summary.rows == 0) AppendParagraph(body, "empty", "No file name occurs more than once.");
      AppendParagraph(body, "totals",
                      CountWithNoun(Unsigned(summary.rows), "file name", "file names") + " found more than once, in " +
                          CountWithNoun(places_, "place", "places"));
      pager_->Finish();
      names = Unsigned(summary.rows);
    }
    uint64_t names = 0;

   private:
    HtmlSite& site_;
    std::unique_ptr<HtmlPager> pager_;
    uint64_t places_ = 0;
  };

  // Describes the selection for one view of the site. top_count is set to 0, matching the 0 given
  // to MakeTopView in the constructor.
  Query QueryFor(View view) const {
    Options o = options_;
    o.view = view;
    o.top_count = 0;
    Query q;
    q.view = view;
    q.by = o.by;
    q.title = o.title;
    q.uploaders = selection_.keys;
    q.patterns = selection_.patterns;
    q.description = DescribeQuery(o, selection_);
    return q;
  }

  // The heading of a page `root` ("" or "../") below the site's root.
  PageHeading Heading(std::string title, std::string query, const std::string& root) const {
    // Links are relative, so `root` has to match the page's depth: with "../" a page under area/
    // links to ../style.css and ../index.html, while the index itself uses "".
    PageHeading h{std::move(title), std::move(query), "", ""};
    h.stylesheet = root + kStyleSheetFile;
    h.links = {{root + "index.html", "Index"},
               {root + "uploaders.html", "Uploaders"},
               {root + "areas.html", "Areas"},
               {root + "dupes.html", "Duplicates"}};
    return h;
  }

  // Links to page 1 of the area. The path has to agree with the folder and stem StartAreaPage
  // gives its pager, which are area/ and 3-12 for group 3, area 12.
  std::string AreaLink(const AreaRef& area, const std::string& root) const {
    return root + AreaPagePath(area.group, area.number, 1);
  }
  std::string UploaderLink(const Text& key, const std::string& root) {
    return root + UploaderPagePath(stems_.For(key), 1);
  }

  // Callers may call this before every row: it does nothing while a table is open. table_open_ is
  // one flag for whichever page is being built, so a page must close its table before another page
  // opens one; otherwise the new rows would have no table start.
  void OpenTable(std::string& body, const std::string& caption, const std::vector<HtmlColumn>& columns) {
    if (table_open_) return;
    AppendTableStart(body, caption, columns);
    table_open_ = true;
  }
  void CloseTable(std::string& body) {
    if (table_open_) AppendTableEnd(body);
    table_open_ = false;
  }

  // The uploader key of an entry, by its field as stored: each stored form
  // is upper-cased once, when first met.
  uint32_t KeyOf(const EntryRecord& entry) {
    std::string_view form = FieldView(entry.bytes, kUploaderOffset, kUploaderRoom);
    // Both tables store 1 + index, so 0 marks a slot just made. Say "Bob" comes first: both slots
    // are 0, its KeyInfo is pushed, 1 is stored and 0 returned. "BOB" then has a new form slot but
    // finds 1 in keys_, and returns 0 as well. The next "Bob" stops at the first test.
    uint32_t& known = forms_.For(form, KeyHash(form));
    if (known != 0) return known - 1;
    const Text key = UpperCase(Text(form));
    uint32_t& index = keys_.For(key, KeyHash(key));
    if (index == 0) {
      keys_info_.push_back(KeyInfo{key, stems_.For(key), 0, 0});
      index = static_cast<uint32_t>(keys_info_.size());
    }
    known = index;
    return index - 1;
  }

  void StartAreaPage() {
    if (area_started_) return;
    area_started_ = true;
    // The index is the size before the push, so it is the place area_ takes in areas_read_: with
    // two areas already there it is 2. The spool stores this number, and WriteUploaderPages and
    // WriteDupes look the area up by it.
    area_index_ = static_cast<uint32_t>(areas_read_.size());
    areas_read_.push_back(area_);
    const std::string stem = std::to_string(area_.group) + "-" + std::to_string(area_.number);
    area_page_ = std::make_unique<HtmlPager>(
        site_, "area/", stem,
        Heading(AreaTitle(area_),
                "Group " + std::to_string(area_.group) + ", area " + std::to_string(area_.number) + " · " +
                    HostText(area_.listing),
                "../"),
        rows_per_page_);
    table_open_ = false;
  }

  void AreaEntry(const EntryRecord& entry) {
    StartAreaPage();
    if (area_page_->Full()) {
      CloseTable(area_page_->body());
      area_page_->Turn();
    }
    std::string& body = area_page_->body();
    OpenTable(body, "Files in " + AreaTitle(area_), kAreaFileColumns);
    // KeyOf may push into keys_info_ and move its elements, so the reference is taken only after
    // it has returned. It stays valid through the row because nothing else here adds a key.
    const uint32_t key = KeyOf(entry);
    KeyInfo& info = keys_info_[key];
    const FileFields f = InPlaceFields(entry);
    // The row as AppendTableRow writes it, straight from the record; the
    // stem is letters, digits and '-' only.
    body += "<tr>";
    body += area_cells_[0];
    AppendEscapedHostText(body, f.name);
    body += "</td>";
    body += area_cells_[1];
    AppendSizeContent(body, Unsigned(f.bytes));
    body += "</td>";
    body += area_cells_[2];
    // The link is written by hand and must stay what UploaderLink would give for this key with
    // "../", as an area page lies one folder below the root.
    body += "<a href=\"../uploader/";
    body += info.stem;
    body += ".html\">";
    AppendEscapedHostText(body, f.uploader);
    body += "</a></td>";
    body += area_cells_[3];
    AppendEscapedHostText(body, f.description);
    body += "</td></tr>\n";
    // Only a hash is kept per entry, not the name. WriteDupes uses the hashes to tell which names
    // to read back from the spool.
    name_hashes_.push_back(NameHash(f.name));
    area_page_->AddRow();
    area_totals_.files += 1;
    area_totals_.bytes += f.bytes;
    info.files += 1;
    info.bytes += f.bytes;
    spool_.Add(key, area_index_, entry.bytes);
  }

  void WriteUploaderPages() {
    std::vector<uint64_t> rows;
    for (const KeyInfo& k : keys_info_) rows.push_back(k.files);
    std::unique_ptr<HtmlPager> page;
    uint32_t key = 0;
    // Signed and wider than the 32-bit area index, so that -1 equals no area and forces a heading
    // before the next row.
    int64_t area = -1;
    // Ends the page of the uploader in `key`, so it has to run before `key` is set to the next
    // one. It does nothing while there is no page, which covers the first row and an empty spool.
    auto finish = [&] {
      if (!page) return;
      CloseTable(page->body());
      const KeyInfo& k = keys_info_[key];
      AppendParagraph(page->body(), "totals", FilesAndSizeText(static_cast<int64_t>(k.files), k.bytes));
      page->Finish();
      page.reset();
    };
    int err = spool_.ForEachByKey(rows, [&](const SpoolRow& r) {
      // Rows of one key must arrive together, as a change of key ends the page for good. The test
      // for a missing page is needed because `key` starts at 0, which is a real key index: without
      // it a first row of key 0 would find no page to go to.
      if (!page || r.key != key) {
        finish();
        key = r.key;
        area = -1;
        const KeyInfo& k = keys_info_[key];
        PageHeading h = Heading("Files uploaded by " + HostText(k.key),
                                FilesAndSizeText(static_cast<int64_t>(k.files), k.bytes), "../");
        page = std::make_unique<HtmlPager>(site_, "uploader/", k.stem, h, rows_per_page_);
      }
      if (page->Full()) {
        CloseTable(page->body());
        page->Turn();
        // The area heading is repeated after a turn, so an area whose rows run on to the next page
        // has its title there too.
        area = -1;
      }
      std::string& body = page->body();
      if (r.area != area) {
        CloseTable(body);
        area = r.area;
        const AreaRef& a = areas_read_[r.area];
        body += "<h2><a href=\"";
        AppendEscapedHtml(body, AreaLink(a, "../"));
        body += "\">";
        AppendEscapedHtml(body, AreaTitle(a));
        body += "</a></h2>\n";
        AppendParagraph(body, "where", "Group " + std::to_string(a.group) + ", area " + std::to_string(a.number));
        OpenTable(body, "Files in " + AreaTitle(a), kUploaderFileColumns);
      }
      body += "<tr>";
      body += uploader_cells_[0];
      AppendEscapedHostText(body, r.name);
      body += "</td>";
      body += uploader_cells_[1];
      AppendSizeContent(body, Unsigned(r.bytes));
      body += "</td>";
      body += uploader_cells_[2];
      AppendEscapedHostText(body, r.description);
      body += "</td></tr>\n";
      page->AddRow();
    });
    // The callback ends a page only when the next key comes, so the last uploader's page is ended
    // here.
    finish();
    site_.Fail("(scratch)", err);
  }

  // The duplicates from the spool: the names whose hash was met twice or
  // more are read back with their places, grouped by the name itself and
  // written in its byte order, each name's places in walk order. Only the
  // entries of such names are held, never every name.
  void WriteDupes() {
    // Sorting brings equal hashes together. With 3, 5, 5, 5, 9 the second 5 is added because
    // `twice` is still empty, and the third is not because it equals twice.back(), so `twice` is
    // {5}. It comes out sorted, as binary_search below requires.
    std::sort(name_hashes_.begin(), name_hashes_.end());
    std::vector<uint64_t> twice;
    for (size_t i = 1; i < name_hashes_.size(); ++i)
      if (name_hashes_[i] == name_hashes_[i - 1] && (twice.empty() || twice.back() != name_hashes_[i]))
        twice.push_back(name_hashes_[i]);
    // Swapping with an empty vector gives the memory back before the places are collected; clear()
    // would keep the capacity.
    std::vector<uint64_t>().swap(name_hashes_);
    struct Place {
      Text name;  // upper-cased
      uint32_t area, key;
      int64_t bytes;
    };
    std::vector<Place> places;
    site_.Fail("(scratch)", spool_.ForEach([&](const SpoolRow& r) {
      // A hash met twice may belong to two different names, so this can let in a name that occurs
      // once; the grouping by name below drops it.
      if (std::binary_search(twice.begin(), twice.end(), NameHash(r.name)))
        places.push_back(Place{UpperCase(Text(r.name)), r.area, r.key, r.bytes});
    }));
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.name < b.name; });
    Summary summary;
    DupeGroup group;
    for (size_t i = 0; i < places.size();) {
      size_t end = i;
      while (end < places.size() && places[end].name == places[i].name) ++end;
      // For names A, A, B the first pass has i = 0 and end = 2 and reports A with two places; the
      // second has i = 2 and end = 3 and reports nothing. The summary counts reported groups only,
      // so rows is 1 and total_files is 2.
      if (end - i >= 2) {
        group.name = places[i].name;
        group.places.clear();
        for (size_t p = i; p < end; ++p) {
          group.places.push_back(DupePlace{areas_read_[places[p].area], keys_info_[places[p].key].key, places[p].bytes});
          summary.total_files += 1;
          summary.total_bytes += places[p].bytes;
        }
        summary.rows += 1;
        dupes_pages_.DupeFound(group);
      }
      i = end;
    }
    dupes_pages_.End(summary);
  }

  // A hash of a file name upper-cased, as dupes compares names.
  static uint64_t NameHash(std::string_view name) {
    // Each byte is upper-cased before it is mixed in, so readme.txt and README.TXT hash alike, as
    // they must when WriteDupes compares the names upper-cased.
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : name) h = (h ^ UpperCaseByte(c)) * 0x100000001b3ull;
    return h;
  }

  void AppendUploaderRows(std::string& body, const UploaderRow& row, const std::string& root) {
    AppendTableRow(body, kTopColumns,
                   {NumberCell(Unsigned(row.rank)), LinkCell(HostText(row.uploader), UploaderLink(row.uploader, root)),
                    NumberCell(Unsigned(row.files)), SizeCell(Unsigned(row.bytes)), NumberCell(Unsigned(row.areas))});
  }
  void AppendAreaRow(std::string& body, const AreaRow& row, const std::string& root) {
    // A skipped area has no page, so its title stays plain text; missing and unreadable ones have
    // a page and are linked.
    const bool read = row.status != AreaStatus::Skipped;
    AppendTableRow(body, kAreaColumns,
                   {NumberCell(Unsigned(row.area.group)), NumberCell(Unsigned(row.area.number)),
                    read ? LinkCell(AreaTitle(row.area), AreaLink(row.area, root)) : TextCell(AreaTitle(row.area)),
                    StatusCell(row.status), NumberCell(Unsigned(row.entries)), NumberCell(Unsigned(row.files)),
                    SizeCell(Unsigned(row.bytes)), NumberCell(Unsigned(row.uploaders))});
  }

  const char* RankCaption() const {
    return options_.by == TopMeasure::Bytes ? "Uploaders ranked by size" : "Uploaders ranked by files";
  }

  void WriteUploaderList() {
    HtmlPager pager(site_, "", "uploaders", Heading("Uploaders", QueryFor(View::Top).description, ""), rows_per_page_);
    for (const UploaderRow& row : top_rows_.uploaders) {
      if (pager.Full()) {
        CloseTable(pager.body());
        pager.Turn();
      }
      OpenTable(pager.body(), RankCaption(), kTopColumns);
      AppendUploaderRows(pager.body(), row, "");
      pager.AddRow();
    }
    CloseTable(pager.body());
    if (top_rows_.uploaders.empty()) AppendParagraph(pager.body(), "empty", "No entry was selected.");
    pager.Finish();
  }

  void WriteAreaList() {
    HtmlPager pager(site_, "", "areas", Heading("Areas", QueryFor(View::Areas).description, ""), rows_per_page_);
    for (const AreaRow& row : area_rows_.areas) {
      if (pager.Full()) {
        CloseTable(pager.body());
        pager.Turn();
      }
      OpenTable(pager.body(), "Areas", kAreaColumns);
      AppendAreaRow(pager.body(), row, "");
      pager.AddRow();
    }
    CloseTable(pager.body());
    if (area_rows_.areas.empty()) AppendParagraph(pager.body(), "empty", "No area matched.");
    pager.Finish();
  }

  void WriteIndex() {
    PageHeading h = Heading(options_.title, QueryFor(View::Files).description, "");
    h.made = LocalTimeIso8601(WallClockSeconds());
    // areas_read_ counts the areas that have a page, failed ones included and skipped ones not;
    // keys_info_ counts the distinct upper-cased uploader keys met.
    h.totals = FilesAndSizeText(summary_.total_files, summary_.total_bytes) + " in " +
               CountWithNoun(areas_read_.size(), "area", "areas") + ", by " +
               CountWithNoun(keys_info_.size(), "uploader", "uploaders");
    std::string page = PageStart(h);

    const std::vector<UploaderRow>& top = top_rows_.uploaders;
    page += "<section class=\"top\">\n<h2>Top uploaders</h2>\n";
    std::vector<ChartBar> files, bytes;
    for (const UploaderRow& row : top) {
      files.push_back({HostText(row.uploader), Unsigned(row.files), ""});
      bytes.push_back({HostText(row.uploader), Unsigned(row.bytes), ""});
    }
    ChartRest files_rest, bytes_rest;
    const BarChart files_chart{"chart-uploader-files", "Files per uploader", ChartUnit::kCount, false,
                               FirstBars(files, kChartBars, files_rest)};
    const BarChart bytes_chart{"chart-uploader-bytes", "Size per uploader", ChartUnit::kBytes, false,
                               FirstBars(bytes, kChartBars, bytes_rest)};
    const std::string files_line = ChartRestLine(files_rest, ChartUnit::kCount, "uploader", "uploaders");
    const std::string bytes_line = ChartRestLine(bytes_rest, ChartUnit::kBytes, "uploader", "uploaders");
    page += "<div class=\"charts\">\n";
    // The measure the ranking follows comes first.
    if (options_.by == TopMeasure::Bytes) {
      AppendChartFigure(page, bytes_chart, bytes_line);
      AppendChartFigure(page, files_chart, files_line);
    } else {
      AppendChartFigure(page, files_chart, files_line);
      AppendChartFigure(page, bytes_chart, bytes_line);
    }
    page += "</div>\n";
    // Stops at kIndexRows: 250 uploaders give 100 rows here, while the link below names all 250
    // and leads to the full list.
    for (size_t i = 0; i < top.size() && i < kIndexRows; ++i) {
      OpenTable(page, RankCaption(), kTopColumns);
      AppendUploaderRows(page, top[i], "");
    }
    CloseTable(page);
    if (top.empty()) AppendParagraph(page, "empty", "No entry was selected.");
    AppendLinkParagraph(page, "uploaders.html", "All " + CountWithNoun(top.size(), "uploader", "uploaders"));
    page += "</section>\n";

    const std::vector<AreaRow>& areas = area_rows_.areas;
    page += "<section class=\"areas\">\n<h2>Areas</h2>\n";
    std::vector<ChartBar> area_bars;
    // The group and area numbers tell apart areas with the same title, and the status is given
    // only for areas that are not Ok.
    for (const AreaRow& row : areas)
      area_bars.push_back({AreaTitle(row.area), Unsigned(row.bytes), "",
                           " (group " + std::to_string(row.area.group) + ", area " + std::to_string(row.area.number) + ")",
                           row.status == AreaStatus::Ok ? "" : AreaStatusName(row.status)});
    ChartRest area_rest;
    const BarChart area_chart{"chart-area-bytes", "Size per area", ChartUnit::kBytes, false,
                              LargestBars(area_bars, kChartBars, area_rest)};
    page += "<div class=\"charts\">\n";
    AppendChartFigure(page, area_chart, ChartRestLine(area_rest, ChartUnit::kBytes, "area", "areas"));
    page += "</div>\n";
    for (size_t i = 0; i < areas.size() && i < kIndexRows; ++i) {
      OpenTable(page, "Areas", kAreaColumns);
      AppendAreaRow(page, areas[i], "");
    }
    CloseTable(page);
    if (areas.empty()) AppendParagraph(page, "empty", "No area matched.");
    AppendLinkParagraph(page, "areas.html", "All " + CountWithNoun(areas.size(), "area", "areas"));
    page += "</section>\n";

    page += "<section class=\"dupes\">\n<h2>Duplicates</h2>\n";
    AppendLinkParagraph(page, "dupes.html",
                        CountWithNoun(dupes_pages_.names, "file name", "file names") + " found more than once");
    page += "</section>\n";

    page += "<section class=\"downloads\">\n<h2>Downloads</h2>\n<ul class=\"downloads\">\n";
    // These paths repeat the ones the constructor gives the data files; a change in one place has
    // to be made in the other.
    const std::pair<const char*, const char*> downloads[] = {
        {"data/files.csv", "Every file (CSV)"},
        {"data/files.jsonl", "Every file (JSON Lines)"},
        {"data/top.json", "Uploaders ranked (JSON)"},
        {"data/areas.json", "Areas (JSON)"}};
    for (const auto& [href, text] : downloads) {
      page += "<li><a href=\"";
      AppendEscapedHtml(page, href);
      page += "\">";
      AppendEscapedHtml(page, text);
      page += "</a></li>\n";
    }
    page += "</ul>\n</section>\n";
    page += PageEnd();
    site_.Write("index.html", page);
  }

  SiteOutput& site_;
  Options options_;
  Selection selection_;
  int64_t rows_per_page_;
  EntrySpool spool_;
  DataFile csv_, jsonl_, top_json_, areas_json_;
  RowsKept top_rows_, area_rows_;
  TeeFormat files_tee_, top_tee_, areas_tee_;
  DupesPages dupes_pages_;
  std::unique_ptr<ViewObserver> files_view_, top_view_, areas_view_;
  std::vector<std::string> area_cells_, uploader_cells_;  // each column's cell start
  std::vector<ViewObserver*> views_;

  // The area being read.
  AreaRef area_;
  bool area_started_ = false;
  uint32_t area_index_ = 0;
  AreaTotals area_totals_;
  std::unique_ptr<HtmlPager> area_page_;
  bool table_open_ = false;  // of the page being built

  std::vector<AreaRef> areas_read_;  // every area with a page, by index
  std::vector<uint64_t> name_hashes_;  // NameHash of each entry's file name
  KeyTable<uint32_t> forms_;         // stored uploader field -> 1 + key index
  KeyTable<uint32_t> keys_;          // key -> 1 + key index
  std::vector<KeyInfo> keys_info_;
  PageStems stems_;
};

}  // namespace

// The view keeps a reference to `site`, which must outlive it; the options and the selection are
// copied.
std::unique_ptr<ViewObserver> MakeHtmlSite(SiteOutput& site, const Options& options, const Selection& selection) {
  return std::make_unique<HtmlSite>(site, options, selection);
}
