// The site's pages, in any of its forms. One walk feeds the views the data
// files and the index are made from (files, top, areas, dupes) and, beside
// them, the area pages, written as each listing is read, and the spool the
// uploader pages are written from after the walk.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/dir_entry.h"
#include "platform/local_time.h"
#include "xferstat/formats.h"
#include "xferstat/host_text.h"
#include "xferstat/html_chart.h"
#include "xferstat/html_numbers.h"
#include "xferstat/html_style.h"
#include "xferstat/key_table.h"
#include "xferstat/query_text.h"
#include "xferstat/radix_sort.h"
#include "xferstat/shown_name.h"
#include "xferstat/site_build.h"
#include "xferstat/site_names.h"
#include "xferstat/site_spool.h"

namespace {

// Rows of each table on the index; the lists hold them all.
constexpr size_t kIndexRows = 100;

constexpr const char* kStyleSheetFile = "style.css";

// The tables of entries, each with the class the stylesheet labels its
// columns by.
constexpr const char* kAreaFilesClass = "area-files";
constexpr const char* kUploaderFilesClass = "uploader-files";
// EntryRow places its cells by position and caches column forms by the vector's address. The order
// here is therefore that of its arguments, and a table of entries needs a lasting constant, not a
// temporary.
const std::vector<HtmlColumn> kAreaFileColumns = {
    {"File", false}, {"Size", true}, {"Uploader", false}, {"Description", false}};
const std::vector<HtmlColumn> kUploaderFileColumns = {{"File", false}, {"Size", true}, {"Description", false}};
// The order is that of the cells built in AppendUploaderRow, as kAreaColumns follows
// AppendAreaRow; a column added or moved here needs the same change there.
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

// The paths must be those the SitePages constructor gives its data files, since the download links
// are made from this list alone.
const std::pair<const char*, const char*> kDownloads[] = {{"data/files.csv", "Every file (CSV)"},
                                                          {"data/files.jsonl", "Every file (JSON Lines)"},
                                                          {"data/top.json", "Uploaders ranked (JSON)"},
                                                          {"data/areas.json", "Areas (JSON)"}};

// A negative count becomes 0; a plain cast would turn -1 into 18446744073709551615.
uint64_t Unsigned(int64_t n) { return n > 0 ? static_cast<uint64_t>(n) : 0; }

// The title also serves as the text of links, so an empty one gets words that can be followed.
std::string AreaTitle(const AreaRef& area) {
  return area.title.empty() ? std::string("(no title)") : HostText(area.title);
}

// The '-' keeps the two numbers apart: group 1, area 23 gives "1-23" and group 12, area 3 gives
// "12-3".
std::string AreaStem(const AreaRef& area) { return std::to_string(area.group) + "-" + std::to_string(area.number); }

std::string PageNumbered(const std::string& text, int64_t page) {
  return text + " (page " + std::to_string(page) + ")";
}

HtmlCell LinkCell(std::string text, std::string link) {
  HtmlCell cell = TextCell(std::move(text));
  cell.link = std::move(link);
  return cell;
}

HtmlCell StatusCell(AreaStatus status) {
  HtmlCell cell = TextCell(AreaStatusName(status));
  // The class is made from the name shown, so the two stay in step; AreaEnded builds the class of
  // its problem line the same way.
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
  // The formats are not owned and must outlive this object. Each event reaches them in the order
  // of the list.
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
  // Rows are kept in the order the view gives them. The list pages write them all, while the index
  // stops at kIndexRows.
  void UploaderRanked(const UploaderRow& row) override { uploaders.push_back(row); }
  void AreaListed(const AreaRow& row) override { areas.push_back(row); }
  void End(const Summary& s) override { summary = s; }

  std::vector<UploaderRow> uploaders;
  std::vector<AreaRow> areas;
  Summary summary;
};

// A data file for download: a format of a view written to the site.
struct DataFile {
  // `file` is declared before `format` because the format is made with a pointer to the file's
  // stream, and so the format is destroyed first. For the sake of that pointer the object must
  // stay where it was built.
  DataFile(SiteOutput& site, const char* path, const char* format_name)
      : path(path), file(site, path), format(MakeFormat(format_name, FormatContext{&file.stream()})) {}
  const char* path;
  SiteStream file;
  std::unique_ptr<ReportFormat> format;
};

// What the site knows of an uploader key.
struct KeyInfo {
  // Upper-cased, so stored names that differ only in case share one entry.
  Text key;
  std::string stem;
  std::string link_from_area;  // the link to its page from an area's page
  uint64_t files = 0;
  int64_t bytes = 0;
  // Set once the uploader's last page is finished and 0 until then, so whatever links further
  // pages must run after WriteUploaderPages.
  int64_t pages = 0;
  bool marked = false;  // it ends in a blank, which its name shows
};

// Takes the events of one walk and hands each to the views first, then builds the area's page from
// it. Each entry also leaves its name's hash in name_hashes_ and its record in spool_, from which
// Finish makes the duplicates and the uploader pages. Entries refer to areas and uploaders by
// index into areas_read_ and keys_info_, which only grow during the walk, so an index stays good
// to the end. WalkBegun must come first and Finish last.
class SitePages : public ViewObserver {
 public:
  SitePages(SiteOutput& site, const SiteForm& form, const Options& o, const Selection& s)
      : site_(site), form_(form), page_(*form.page), menu_(form.Menu()), options_(o), selection_(s),
        rows_per_page_(o.site_rows_per_page), list_rows_(form.lists_paged ? rows_per_page_
                                                                          : std::numeric_limits<int64_t>::max()),
        spool_(o.site_spool_rows_per_pass), csv_(site, "data/files.csv", "csv"),
        jsonl_(site, "data/files.jsonl", "jsonl"), top_json_(site, "data/top.json", "json"),
        areas_json_(site, "data/areas.json", "json"), files_tee_({csv_.format.get(), jsonl_.format.get()}),
        top_tee_({top_json_.format.get(), &top_rows_}), areas_tee_({areas_json_.format.get(), &area_rows_}),
        dupes_pages_(*this) {
    files_view_ = MakeFilesView(files_tee_);
    top_view_ = MakeTopView(top_tee_, 0, o.by);
    areas_view_ = MakeAreasView(areas_tee_);
    // The dupes view has no observer here: its rows are made after the walk, by WriteDupes.
    views_ = {files_view_.get(), top_view_.get(), areas_view_.get()};
    // "(scratch)" stands where a path would, since the spool is no page of the site. Fail ignores
    // an error of 0, so the call needs no test.
    site_.Fail("(scratch)", spool_.Open(site_.tree));
  }

  // Begins the formats directly, each with the query of its own view. The Begin of dupes_pages_
  // also creates its pager, which DupeFound and End use without a test, so Finish depends on this
  // call.
  void WalkBegun() override {
    files_tee_.Begin(QueryFor(View::Files));
    top_tee_.Begin(QueryFor(View::Top));
    areas_tee_.Begin(QueryFor(View::Areas));
    dupes_pages_.Begin(QueryFor(View::Dupes));
  }

  // Only notes the area. Its page waits for StartAreaPage, called at the first entry or at the
  // end, so that an area that turns out to be skipped gets no page and no index.
  void AreaBegun(const AreaRef& area, int64_t index, int64_t total) override {
    for (ViewObserver* v : views_) v->AreaBegun(area, index, total);
    area_started_ = false;
    area_ = area;
    area_totals_ = AreaTotals{};
    area_marked_ = false;
  }

  void Entry(const AreaRef& area, const EntryRecord& entry) override {
    for (ViewObserver* v : views_) v->Entry(area, entry);
    AreaEntry(entry);
  }
  // The records lie end to end: the third of a run starts at first + 2 * kDirEntryBytes. Each one
  // takes the same path as a single Entry.
  void Entries(const AreaRef& area, const uint8_t* first, size_t count) override {
    for (ViewObserver* v : views_) v->Entries(area, first, count);
    for (size_t i = 0; i < count; ++i) AreaEntry(EntryRecord{first + i * kDirEntryBytes});
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t entries, int sys_errno) override {
    for (ViewObserver* v : views_) v->AreaEnded(area, status, entries, sys_errno);
    // Leaves before a page is made. AppendAreaRow relies on this and gives a skipped area's title
    // no link.
    if (status == AreaStatus::Skipped) return;
    // An area without entries has no page yet and gets one here; the area list links every area
    // that was not skipped, so the file must exist.
    StartAreaPage();
    std::string& body = area_page_->body();
    // The table has to end before any paragraph, or the text would land inside it.
    CloseTable(page_, body);
    // Said only of a listing read to its end; one that failed gets its problem text below instead,
    // since nothing is known of the entries not read.
    if (area_totals_.files == 0 && status == AreaStatus::Ok) page_.Paragraph(body, "empty", "No file was selected.");
    if (status != AreaStatus::Ok)
      page_.Paragraph(body, "status-" + std::string(AreaStatusName(status)), ProblemText(status));
    // The two counts differ by what the selection left out: with 3 of 10 entries selected, the
    // line gives 3 files and 10 entries read.
    page_.Paragraph(body, "area-total",
                    FilesAndSizeText(area_totals_.files, area_totals_.bytes) + " of " +
                        CountWithNoun(Unsigned(entries), "entry", "entries") + " read");
    if (area_marked_) page_.Paragraph(body, "legend", kBlankMarkLegend);
    area_page_->Finish();
    // The number of pages is noted before the pager goes; AppendAreaRow needs it to link the
    // further pages.
    area_pages_[{area_.group, area_.number}] = area_page_->pages();
    area_page_.reset();
  }

  void Finish() override {
    // The views finish first, as the summary, the kept rows and the ends of the data files come
    // from them. The duplicates and uploader pages come before the lists and the index, which show
    // their counts and link their further pages.
    for (ViewObserver* v : views_) v->Finish();
    summary_ = files_view_->summary();
    for (DataFile* d : {&csv_, &jsonl_, &top_json_, &areas_json_}) d->file.Close();
    WriteDupes();
    WriteUploaderPages();
    WriteUploaderList();
    WriteAreaList();
    WriteIndex();
    if (form_.directory_menus) WriteDataMenu();
    // The card labels are made from the same column constants as the tables, so a changed heading
    // changes its label as well.
    if (form_.stylesheet)
      site_.Write(kStyleSheetFile, std::string(HtmlStyleSheet()) + kSiteStyle +
                                       CardLabelStyle(kAreaFilesClass, kAreaFileColumns) +
                                       CardLabelStyle(kUploaderFilesClass, kUploaderFileColumns));
  }

 private:
  // The dupes view's rows, written as pages as they come.
  class DupesPages : public ReportFormat {
   public:
    explicit DupesPages(SitePages& site) : site_(site) {}
    void Begin(const Query& query) override {
      pager_ = std::make_unique<SitePager>(site_.site_, site_.page_, "", "dupes",
                                           site_.Heading("File names found more than once", query.description, ""),
                                           site_.rows_per_page_);
    }
    // Writes a row for each place, with the name repeated in each, so a group may run over a
    // page's end and still be read. The page is turned before a row, never after one: with 1000
    // rows to a page, 1000 places make one page and 1001 make two.
    void DupeFound(const DupeGroup& dupe) override {
      const std::string name = HostText(dupe.name);
      for (const DupePlace& place : dupe.places) {
        if (pager_->Full()) {
          site_.CloseTable(site_.page_, pager_->body());
          pager_->Turn();
        }
        // Does nothing while the table is open; it acts at the first row of a page.
        site_.OpenTable(site_.page_, pager_->body(), "Names found more than once", kDupeColumns);
        site_.page_.TableRow(pager_->body(), kDupeColumns,
                             {TextCell(name), NumberCell(Unsigned(place.area.group)),
                              NumberCell(Unsigned(place.area.number)),
                              LinkCell(AreaTitle(place.area), site_.AreaLink(place.area, "")),
                              LinkCell(ShownName(place.uploader, &marked_), site_.UploaderLink(place.uploader, "")),
                              SizeCell(Unsigned(place.bytes))});
        pager_->AddRow();
        ++places_;
      }
    }
    // Comes once, also when no duplicate was found, so that the page the other pages link to
    // exists. The counts for the index are taken here, after the last page is finished.
    void End(const Summary& summary) override {
      std::string& body = pager_->body();
      site_.CloseTable(site_.page_, body);
      if (summary.rows == 0) site_.page_.Paragraph(body, "empty", "No file name occurs more than once.");
      if (marked_) site_.page_.Paragraph(body, "legend", kBlankMarkLegend);
      // Two different counts: one name found in three places gives 1 file name and 3 places.
      site_.page_.Paragraph(body, "totals",
                            CountWithNoun(Unsigned(summary.rows), "file name", "file names") +
                                " found more than once, in " + CountWithNoun(places_, "place", "places"));
      pager_->Finish();
      names = Unsigned(summary.rows);
      pages = pager_->pages();
    }
    uint64_t names = 0;
    int64_t pages = 0;

   private:
    SitePages& site_;
    std::unique_ptr<SitePager> pager_;
    uint64_t places_ = 0;
    bool marked_ = false;
  };

  // Works on a copy of the options with the view and top_count replaced before DescribeQuery runs,
  // so the text describes the view it stands over and not the one asked for on the whole.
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

  std::string IndexPath() const { return menu_.PagePath(form_.index_dir, form_.index_stem, 1); }
  std::string UploadersPath() const { return menu_.PagePath(form_.uploaders_dir, form_.uploaders_stem, 1); }
  std::string AreasPath() const { return menu_.PagePath(form_.areas_dir, form_.areas_stem, 1); }
  std::string DataMenuPath() const { return menu_.PagePath("data/", "gophermap", 1); }
  // Named by page_, unlike the paths above, because DupesPages writes through page_. With menu_
  // the name could get another form than the file has.
  std::string DupesPath(int64_t page) const { return page_.PagePath("", "dupes", page); }

  // The heading of a page in `dir` ("" or "area/"...).
  PageHeading Heading(std::string title, std::string query, const std::string& dir) const {
    PageHeading h{std::move(title), std::move(query), "", ""};
    if (form_.stylesheet) h.stylesheet = page_.LinkTo(dir, kStyleSheetFile);
    // Links are made relative to `dir`, so the heading fits only pages in that directory.
    h.links = {{page_.LinkTo(dir, IndexPath()), "Index"},
               {page_.LinkTo(dir, UploadersPath()), "Uploaders"},
               {page_.LinkTo(dir, AreasPath()), "Areas"},
               {page_.LinkTo(dir, DupesPath(1)), "Duplicates"}};
    return h;
  }

  // The path is named by page_, the markup that writes area pages; `on` changes only how the link
  // to it is spelled, for a menu that links to a page of the other markup.
  std::string AreaLink(const AreaRef& area, const std::string& from_dir, int64_t page = 1,
                       const SiteMarkup* on = nullptr) const {
    return (on ? *on : page_).LinkTo(from_dir, page_.PagePath("area/", AreaStem(area), page));
  }
  // Not const, since a key not met before is given its stem here. Later calls for the key then get
  // the same one.
  std::string UploaderLink(const Text& key, const std::string& from_dir, int64_t page = 1,
                           const SiteMarkup* on = nullptr) {
    return (on ? *on : page_).LinkTo(from_dir, page_.PagePath("uploader/", stems_.For(key), page));
  }

  void OpenTable(const SiteMarkup& markup, std::string& body, const std::string& caption,
                 const std::vector<HtmlColumn>& columns) {
    // One flag serves every page the class builds, so a table must be closed before work goes on
    // to another page. The early return lets callers ask for the table at each row.
    if (table_open_) return;
    markup.TableStart(body, caption, columns);
    table_open_ = true;
  }
  void OpenEntryTable(std::string& body, const std::string& caption, const std::vector<HtmlColumn>& columns,
                      const char* css_class) {
    if (table_open_) return;
    page_.EntryTableStart(body, caption, columns, css_class);
    table_open_ = true;
  }
  void CloseTable(const SiteMarkup& markup, std::string& body) {
    if (table_open_) markup.TableEnd(body);
    table_open_ = false;
  }

  // The uploader key of an entry, by its field as stored: each stored form
  // is upper-cased once, when first met.
  uint32_t KeyOf(const EntryRecord& entry) {
    // The entry's field is looked up as stored, and only a form not seen before goes on to the
    // upper-cased key. "Joe" and "JOE" are two forms in forms_ that lead to one key in keys_.
    std::string_view form = FieldView(entry.bytes, kUploaderOffset, kUploaderRoom);
    uint32_t& known = forms_.For(form, KeyHash(form));
    if (known != 0) return known - 1;
    const Text key = UpperCase(Text(form));
    uint32_t& index = keys_.For(key, KeyHash(key));
    if (index == 0) {
      keys_info_.push_back(KeyInfo{key, stems_.For(key), UploaderLink(key, "area/"), 0, 0, 0, false});
      // Called for the flag alone; the shown name is not kept.
      ShownName(key, &keys_info_.back().marked);
      any_marked_ = any_marked_ || keys_info_.back().marked;
      // The size after the push is the index plus one: the first key is stored as 1 and returned
      // as 0, which leaves 0 in the tables to mean not yet met.
      index = static_cast<uint32_t>(keys_info_.size());
    }
    known = index;
    return index - 1;
  }

  // Does its work once per area, however often it is called. The index is the area's place in
  // areas_read_, not in the walk: if the second of three areas is skipped, the third gets index 1.
  // The spool keeps this index with each entry.
  void StartAreaPage() {
    if (area_started_) return;
    area_started_ = true;
    area_index_ = static_cast<uint32_t>(areas_read_.size());
    areas_read_.push_back(area_);
    area_page_ = std::make_unique<SitePager>(
        site_, page_, "area/", AreaStem(area_),
        Heading(AreaTitle(area_),
                "Group " + std::to_string(area_.group) + ", area " + std::to_string(area_.number) + " · " +
                    HostText(area_.listing),
                "area/"),
        rows_per_page_);
    table_open_ = false;
  }

  // One selected entry: a row on the area's page, a hash for the duplicates, the totals of area
  // and uploader, and a record in the spool.
  void AreaEntry(const EntryRecord& entry) {
    StartAreaPage();
    // Tested before the row, so a page is turned only when there is a row for the next one. The
    // table is closed first, as each page is a whole document, and opens again below.
    if (area_page_->Full()) {
      CloseTable(page_, area_page_->body());
      area_page_->Turn();
    }
    std::string& body = area_page_->body();
    // The test repeats the one in OpenEntryTable to save building the caption for every entry.
    if (!table_open_) OpenEntryTable(body, "Files in " + AreaTitle(area_), kAreaFileColumns, kAreaFilesClass);
    const uint32_t key = KeyOf(entry);
    // Taken after KeyOf, which may add to keys_info_ and move it; nothing below adds to it, so the
    // reference holds to the end.
    KeyInfo& info = keys_info_[key];
    area_marked_ = area_marked_ || info.marked;
    const FileFields f = InPlaceFields(entry);
    page_.EntryRow(body, kAreaFileColumns, f.name, Unsigned(f.bytes), f.uploader, info.link_from_area,
                   f.description, f.record_end);
    // Only 8 bytes are held per entry instead of its name; WriteDupes reads the few names it needs
    // back from the spool.
    name_hashes_.push_back(NameHash(f.name));
    area_page_->AddRow();
    area_totals_.files += 1;
    area_totals_.bytes += f.bytes;
    info.files += 1;
    info.bytes += f.bytes;
    spool_.Add(key, area_index_, entry.bytes);
  }

  // Builds one uploader's pages at a time from rows that come grouped by key. A change of key
  // finishes the page at hand and starts the next, so if a key came back later its first page
  // would be written over.
  void WriteUploaderPages() {
    std::vector<uint64_t> rows;
    // The place in `rows` is the key's index, and the number there how many entries the spool took
    // for it.
    for (const KeyInfo& k : keys_info_) rows.push_back(k.files);
    std::unique_ptr<SitePager> page;
    uint32_t key = 0;
    // -1 is no area. The type is wider than the index, so the value cannot equal a real one, 0
    // included.
    int64_t area = -1;
    // Does nothing when no page is open, which covers both the first key and a site without
    // entries.
    auto finish = [&] {
      if (!page) return;
      CloseTable(page_, page->body());
      KeyInfo& k = keys_info_[key];
      page_.Paragraph(page->body(), "totals", FilesAndSizeText(static_cast<int64_t>(k.files), k.bytes));
      if (k.marked) page_.Paragraph(page->body(), "legend", kBlankMarkLegend);
      page->Finish();
      // Noted for AppendUploaderRow, which links pages 2 and up where the pages cannot link each
      // other.
      k.pages = page->pages();
      page.reset();
    };
    int err = spool_.ForEachByKey(rows, [&](const SpoolRow& r) {
      // `!page` is needed beside the comparison: `key` starts at 0, which is also the first
      // uploader's index, so the key alone would not open the first page.
      if (!page || r.key != key) {
        finish();
        key = r.key;
        area = -1;
        const KeyInfo& k = keys_info_[key];
        PageHeading h = Heading("Files uploaded by " + ShownName(k.key),
                                FilesAndSizeText(static_cast<int64_t>(k.files), k.bytes), "uploader/");
        page = std::make_unique<SitePager>(site_, page_, "uploader/", k.stem, h, rows_per_page_);
      }
      if (page->Full()) {
        CloseTable(page_, page->body());
        page->Turn();
        // Forgets the area, so the new page repeats its heading above the rows that go on.
        area = -1;
      }
      std::string& body = page->body();
      // Each area gets a heading and a table of its own. An area's rows are expected together; if
      // they came apart, the heading would be written again.
      if (r.area != area) {
        CloseTable(page_, body);
        area = r.area;
        const AreaRef& a = areas_read_[r.area];
        page_.SectionStart(body, "", AreaTitle(a), AreaLink(a, "uploader/"));
        page_.Paragraph(body, "where", "Group " + std::to_string(a.group) + ", area " + std::to_string(a.number));
        OpenEntryTable(body, "Files in " + AreaTitle(a), kUploaderFileColumns, kUploaderFilesClass);
      }
      // The empty uploader and link leave that cell out, which matches the three columns of
      // kUploaderFileColumns.
      page_.EntryRow(body, kUploaderFileColumns, r.name, Unsigned(r.bytes), "", "", r.description, r.readable_end);
      page->AddRow();
    });
    // The last uploader has no following key to finish it. This also runs before a spool error is
    // recorded, since Write does nothing once an error is set.
    finish();
    site_.Fail("(scratch)", err);
  }

  // The duplicates from the spool: the names whose hash was met twice or
  // more are read back with their places, grouped by the name itself and
  // written in its byte order, each name's places in walk order. Only the
  // entries of such names are held, never every name.
  void WriteDupes() {
    // Sorting puts equal hashes side by side, so one pass over neighbours finds those met more
    // than once.
    RadixSort(name_hashes_);
    std::vector<uint64_t> twice;
    // A bit per range of hashes that holds one met twice: most names are
    // passed over on their bit, without a search.
    constexpr int kFilterBits = 20;
    // 2^20 bits, packed by vector<bool> into 128 KiB. The top 20 bits of a hash choose its bit,
    // here and in the lookup below.
    std::vector<bool> filter(size_t{1} << kFilterBits);
    // Starts at 1 to compare with the one before, so no entry or a single one gives nothing. A
    // hash met three times matches twice, and the look at twice.back() adds it once. `twice` comes
    // out sorted, as binary_search needs.
    for (size_t i = 1; i < name_hashes_.size(); ++i)
      if (name_hashes_[i] == name_hashes_[i - 1] && (twice.empty() || twice.back() != name_hashes_[i])) {
        twice.push_back(name_hashes_[i]);
        filter[name_hashes_[i] >> (64 - kFilterBits)] = true;
      }
    // The swap gives the memory back before the places are gathered; clear() would keep it.
    std::vector<uint64_t>().swap(name_hashes_);
    struct Place {
      Text name;  // upper-cased
      uint32_t area, key;
      int64_t bytes;
    };
    std::vector<Place> places;
    site_.Fail("(scratch)", spool_.ForEach([&](const SpoolRow& r) {
      // Must be the function that filled name_hashes_ in AreaEntry, or duplicates would be missed.
      // A set bit only says that some hash of that range was met twice, so the search decides.
      const uint64_t hash = NameHash(r.name);
      if (filter[hash >> (64 - kFilterBits)] && std::binary_search(twice.begin(), twice.end(), hash))
        places.push_back(Place{UpperCase(Text(r.name)), r.area, r.key, r.bytes});
    }));
    // Brings equal names together, which hashes alone cannot do, as two different names may share
    // one. The stable sort keeps the places of a name in the order they were read.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.name < b.name; });
    Summary summary;
    DupeGroup group;
    for (size_t i = 0; i < places.size();) {
      // `end` runs to the first place with another name. For A, A, B the first group is 0 to 2 and
      // is reported; B is a group of one, there only because its hash met another's, and is passed
      // over.
      size_t end = i;
      while (end < places.size() && places[end].name == places[i].name) ++end;
      if (end - i >= 2) {
        group.name = places[i].name;
        group.places.clear();
        for (size_t p = i; p < end; ++p) {
          // The indexes kept in the spool are turned back into the area and the upper-cased key
          // here.
          group.places.push_back(DupePlace{areas_read_[places[p].area], keys_info_[places[p].key].key, places[p].bytes});
          summary.total_files += 1;
          summary.total_bytes += places[p].bytes;
        }
        // `rows` counts names, while total_files counts their places: two names with three places
        // each give 2 and 6.
        summary.rows += 1;
        dupes_pages_.DupeFound(group);
      }
      i = end;
    }
    dupes_pages_.End(summary);
  }

  // A hash of a file name upper-cased, as dupes compares names.
  static uint64_t NameHash(std::string_view name) {
    // Each byte is upper-cased before it is mixed in, so "Readme.txt" and "README.TXT" get one
    // hash. This has to agree with the UpperCase that WriteDupes applies to the names, or equal
    // names could have different hashes.
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : name) h = (h ^ UpperCaseByte(c)) * 0x100000001b3ull;
    return h;
  }

  // Where pages cannot link each other (gopher's text), the menus link
  // each further page of an area or an uploader after its row.
  void AppendFurtherPages(std::string& body, const std::string& text, int64_t pages,
                          const std::function<std::string(int64_t)>& link) {
    if (page_.LinksPages()) return;
    // Starts at 2 because the row itself links the first page: 3 pages give two links, 0 or 1 give
    // none.
    for (int64_t p = 2; p <= pages; ++p) menu_.Link(body, link(p), PageNumbered(text, p));
  }

  void AppendUploaderRow(std::string& body, const UploaderRow& row, const std::string& dir) {
    const std::string name = ShownName(row.uploader);
    menu_.TableRow(body, kTopColumns,
                   {NumberCell(Unsigned(row.rank)), LinkCell(name, UploaderLink(row.uploader, dir, 1, &menu_)),
                    NumberCell(Unsigned(row.files)), SizeCell(Unsigned(row.bytes)), NumberCell(Unsigned(row.areas))});
    // Every ranked key was met in the walk: this finds it, it adds none.
    const uint32_t index = keys_.For(row.uploader, KeyHash(row.uploader));
    if (index != 0)
      AppendFurtherPages(body, name, keys_info_[index - 1].pages,
                         [&](int64_t p) { return UploaderLink(row.uploader, dir, p, &menu_); });
  }
  void AppendAreaRow(std::string& body, const AreaRow& row, const std::string& dir) {
    // A skipped area has no page, so its title is plain text and nothing is looked up for it; any
    // other status has a page, even if the listing could not be opened.
    const bool read = row.status != AreaStatus::Skipped;
    const std::string title = AreaTitle(row.area);
    menu_.TableRow(body, kAreaColumns,
                   {NumberCell(Unsigned(row.area.group)), NumberCell(Unsigned(row.area.number)),
                    read ? LinkCell(title, AreaLink(row.area, dir, 1, &menu_)) : TextCell(title),
                    StatusCell(row.status), NumberCell(Unsigned(row.entries)), NumberCell(Unsigned(row.files)),
                    SizeCell(Unsigned(row.bytes)), NumberCell(Unsigned(row.uploaders))});
    if (!read) return;
    // find instead of [] so that an area without a count is not added to the map.
    auto pages = area_pages_.find({row.area.group, row.area.number});
    if (pages != area_pages_.end())
      AppendFurtherPages(body, title, pages->second, [&](int64_t p) { return AreaLink(row.area, dir, p, &menu_); });
  }

  const char* RankCaption() const {
    return options_.by == TopMeasure::Bytes ? "Uploaders ranked by size" : "Uploaders ranked by files";
  }

  // A list page of `rows` in one table, turned to a further page as it
  // fills; `empty` is said when there is no row, and the legend when
  // `*legend` holds once the rows are written (they may set it).
  template <typename Row, typename AppendRow>
  void WriteListPages(const std::string& dir, const std::string& stem, PageHeading heading,
                      const std::vector<Row>& rows, const std::string& caption,
                      const std::vector<HtmlColumn>& columns, AppendRow append_row, const char* empty,
                      const bool* legend) {
    // When the form does not page its lists, list_rows_ is the largest int64_t, so Full() does not
    // come true and everything stays on one page.
    SitePager pager(site_, menu_, dir, stem, std::move(heading), list_rows_);
    for (const Row& row : rows) {
      if (pager.Full()) {
        CloseTable(menu_, pager.body());
        pager.Turn();
      }
      OpenTable(menu_, pager.body(), caption, columns);
      // May append more than the row: in a menu the links to further pages follow it, and they do
      // not count towards the page's rows.
      append_row(pager.body(), row, dir);
      pager.AddRow();
    }
    CloseTable(menu_, pager.body());
    if (rows.empty()) menu_.Paragraph(pager.body(), "empty", empty);
    // Read through a pointer at the end, after the rows; the area list passes null, as it shows no
    // uploader names.
    if (legend != nullptr && *legend) menu_.Paragraph(pager.body(), "legend", kBlankMarkLegend);
    pager.Finish();
  }

  // Runs after WriteUploaderPages, whose page counts the rows use.
  void WriteUploaderList() {
    const std::string& dir = form_.uploaders_dir;
    WriteListPages(
        dir, form_.uploaders_stem, Heading("Uploaders", QueryFor(View::Top).description, dir), top_rows_.uploaders,
        RankCaption(), kTopColumns,
        [this](std::string& body, const UploaderRow& row, const std::string& d) { AppendUploaderRow(body, row, d); },
        "No entry was selected.", &any_marked_);
  }

  void WriteAreaList() {
    const std::string& dir = form_.areas_dir;
    WriteListPages(
        dir, form_.areas_stem, Heading("Areas", QueryFor(View::Areas).description, dir), area_rows_.areas, "Areas",
        kAreaColumns, [this](std::string& body, const AreaRow& row, const std::string& d) { AppendAreaRow(body, row, d); },
        "No area matched.", nullptr);
  }

  // Builds the index as one string without a pager, since its tables stop at kIndexRows. Each part
  // has a class and so is closed with SectionEnd.
  void WriteIndex() {
    const std::string& dir = form_.index_dir;
    PageHeading h = Heading(options_.title, QueryFor(View::Files).description, dir);
    h.made = LocalTimeIso8601(WallClockSeconds());
    // The areas counted are those with a page, so skipped ones are left out; the uploaders are the
    // distinct upper-cased keys met in the walk.
    h.totals = FilesAndSizeText(summary_.total_files, summary_.total_bytes) + " in " +
               CountWithNoun(areas_read_.size(), "area", "areas") + ", by " +
               CountWithNoun(keys_info_.size(), "uploader", "uploaders");
    std::string page = menu_.PageStart(h);

    const std::vector<UploaderRow>& top = top_rows_.uploaders;
    menu_.SectionStart(page, "top", "Top uploaders", "");
    // Bars are made for all uploaders, not just those in the table, so that what is left over
    // after kChartBars can be summed up in the line below a chart.
    std::vector<ChartBar> files, bytes;
    for (const UploaderRow& row : top) {
      files.push_back({ShownName(row.uploader), Unsigned(row.files), ""});
      bytes.push_back({ShownName(row.uploader), Unsigned(row.bytes), ""});
    }
    // Filled by FirstBars while the charts are built, so ChartRestLine may only be called after
    // them.
    ChartRest files_rest, bytes_rest;
    const BarChart files_chart{"chart-uploader-files", "Files per uploader", ChartUnit::kCount, false,
                               FirstBars(files, kChartBars, files_rest)};
    const BarChart bytes_chart{"chart-uploader-bytes", "Size per uploader", ChartUnit::kBytes, false,
                               FirstBars(bytes, kChartBars, bytes_rest)};
    std::pair<BarChart, std::string> by_files{files_chart,
                                              ChartRestLine(files_rest, ChartUnit::kCount, "uploader", "uploaders")};
    std::pair<BarChart, std::string> by_bytes{bytes_chart,
                                              ChartRestLine(bytes_rest, ChartUnit::kBytes, "uploader", "uploaders")};
    // The measure the ranking follows comes first.
    if (options_.by == TopMeasure::Bytes)
      menu_.Charts(page, {by_bytes, by_files});
    else
      menu_.Charts(page, {by_files, by_bytes});
    // The table is opened inside the loop, so with no uploader there is no empty table, just the
    // paragraph below.
    for (size_t i = 0; i < top.size() && i < kIndexRows; ++i) {
      OpenTable(menu_, page, RankCaption(), kTopColumns);
      AppendUploaderRow(page, top[i], dir);
    }
    CloseTable(menu_, page);
    if (top.empty()) menu_.Paragraph(page, "empty", "No entry was selected.");
    if (any_marked_) menu_.Paragraph(page, "legend", kBlankMarkLegend);
    // Gives the full count: with 250 uploaders the table shows 100 and the link says 250.
    menu_.Link(page, menu_.LinkTo(dir, UploadersPath()), "All " + CountWithNoun(top.size(), "uploader", "uploaders"));
    menu_.SectionEnd(page);

    const std::vector<AreaRow>& areas = area_rows_.areas;
    menu_.SectionStart(page, "areas", "Areas", "");
    std::vector<ChartBar> area_bars;
    // Titles may repeat or be missing, so each bar also carries its group and area number, and the
    // status where it is not Ok.
    for (const AreaRow& row : areas)
      area_bars.push_back({AreaTitle(row.area), Unsigned(row.bytes), "",
                           " (group " + std::to_string(row.area.group) + ", area " + std::to_string(row.area.number) + ")",
                           row.status == AreaStatus::Ok ? "" : AreaStatusName(row.status)});
    ChartRest area_rest;
    const BarChart area_chart{"chart-area-bytes", "Size per area", ChartUnit::kBytes, false,
                              LargestBars(area_bars, kChartBars, area_rest)};
    menu_.Charts(page, {{area_chart, ChartRestLine(area_rest, ChartUnit::kBytes, "area", "areas")}});
    for (size_t i = 0; i < areas.size() && i < kIndexRows; ++i) {
      OpenTable(menu_, page, "Areas", kAreaColumns);
      AppendAreaRow(page, areas[i], dir);
    }
    CloseTable(menu_, page);
    if (areas.empty()) menu_.Paragraph(page, "empty", "No area matched.");
    menu_.Link(page, menu_.LinkTo(dir, AreasPath()), "All " + CountWithNoun(areas.size(), "area", "areas"));
    menu_.SectionEnd(page);

    menu_.SectionStart(page, "dupes", "Duplicates", "");
    // The count and the number of pages were set by DupesPages::End, so the duplicates must be
    // written before the index.
    const std::string dupes = CountWithNoun(dupes_pages_.names, "file name", "file names") + " found more than once";
    menu_.Link(page, menu_.LinkTo(dir, DupesPath(1)), dupes);
    AppendFurtherPages(page, dupes, dupes_pages_.pages, [&](int64_t p) { return menu_.LinkTo(dir, DupesPath(p)); });
    menu_.SectionEnd(page);

    menu_.SectionStart(page, "downloads", "Downloads", "");
    std::vector<std::pair<std::string, std::string>> downloads;
    for (const auto& [path, text] : kDownloads) downloads.emplace_back(menu_.LinkTo(dir, path), text);
    menu_.LinkList(page, "downloads", downloads);
    // The same condition guards WriteDataMenu in Finish, so the link and the menu it leads to come
    // together.
    if (form_.directory_menus) menu_.Link(page, menu_.LinkTo(dir, DataMenuPath()), "The downloads' directory");
    menu_.SectionEnd(page);
    page += menu_.PageEnd();
    // Written whole in one call, and left out if anything failed before.
    site_.Write(IndexPath(), page);
  }

  // The menu of the data directory, for a form with one in each.
  void WriteDataMenu() {
    // Uses the same list as the index, but with links that start from "data/", where this menu
    // lies.
    std::string page = menu_.PageStart(Heading("Downloads", QueryFor(View::Files).description, "data/"));
    std::vector<std::pair<std::string, std::string>> downloads;
    for (const auto& [path, text] : kDownloads) downloads.emplace_back(menu_.LinkTo("data/", path), text);
    menu_.LinkList(page, "downloads", downloads);
    page += menu_.PageEnd();
    site_.Write(DataMenuPath(), page);
  }

  // The output, the form and both markups are only referred to and must outlive this object; the
  // options and the selection are copies.
  SiteOutput& site_;
  const SiteForm& form_;
  const SiteMarkup& page_;  // area, uploader and duplicates pages
  const SiteMarkup& menu_;  // the index and the lists
  Options options_;
  Selection selection_;
  int64_t rows_per_page_;
  int64_t list_rows_;
  // Filled during the walk and read twice in Finish, straight through for the duplicates and by
  // key for the uploader pages.
  EntrySpool spool_;
  // The order of declaration matters from here on: members are built in it, the tees take pointers
  // to these formats, and the views are made on the tees. Destruction runs the other way, so no
  // view outlives what it writes to.
  DataFile csv_, jsonl_, top_json_, areas_json_;
  RowsKept top_rows_, area_rows_;
  TeeFormat files_tee_, top_tee_, areas_tee_;
  DupesPages dupes_pages_;
  std::unique_ptr<ViewObserver> files_view_, top_view_, areas_view_;
  std::vector<ViewObserver*> views_;

  // The area being read.
  AreaRef area_;
  bool area_started_ = false;
  uint32_t area_index_ = 0;
  AreaTotals area_totals_;
  // Null between areas; StartAreaPage makes it and AreaEnded finishes and drops it.
  std::unique_ptr<SitePager> area_page_;
  bool table_open_ = false;  // of the page being built
  bool area_marked_ = false;  // an uploader's name on the area's page ends in a blank
  bool any_marked_ = false;   // some uploader's name does

  std::vector<AreaRef> areas_read_;  // every area with a page, by index
  std::map<std::pair<int, int>, int64_t> area_pages_;  // (group, number) -> its pages
  // Emptied by WriteDupes, the one place that reads it.
  std::vector<uint64_t> name_hashes_;  // NameHash of each entry's file name
  KeyTable<uint32_t> forms_;         // stored uploader field -> 1 + key index
  KeyTable<uint32_t> keys_;          // key -> 1 + key index
  std::vector<KeyInfo> keys_info_;
  PageStems stems_;
};

}  // namespace

// `site` and `form` are kept by reference and must live as long as the observer returned;
// `options` and `selection` are copied. Failures are not returned but left in `site.error`.
std::unique_ptr<ViewObserver> MakeSite(SiteOutput& site, const SiteForm& form, const Options& options,
                                       const Selection& selection) {
  return std::make_unique<SitePages>(site, form, options, selection);
}
