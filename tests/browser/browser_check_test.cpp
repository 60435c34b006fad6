// The web pages of every view, written by xferstat from the demo BBS and
// from a host whose text is hostile, loaded in headless Chromium at a
// desktop's and a phone's window size. Each page must load with no console
// error and no request beyond itself, hold the table rows and chart bars its
// data calls for, make no element or attribute out of host text, fit the
// window's width, print black on white, and leave a screenshot in the build
// tree.
//
// A browser that cannot run fails the check: it never passes unseen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/browser/page_visit.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"
#include "tests/support/html_check.h"

namespace {

// Where pages and screenshots go: build/browser-check.
std::string OutputDir() {
  const std::string dir = BROWSER_CHECK_DIR;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

struct Viewport {
  int width;
  int height;
};
constexpr Viewport kViewports[] = {{1280, 800}, {390, 844}};

// What one page must hold.
struct ExpectedPage {
  std::string name;               // file names: <name>.html, <name>-<w>x<h>.png
  std::vector<std::string> args;  // the view's options
  int rows;                       // table rows
  int bars;                       // chart bars
  int charts;
  std::vector<std::string> texts;  // host texts the page shows as text
};

struct PageCounts {
  int rows = -1;
  int bars = -1;
  int charts = -1;
  int pieces = -1;  // the charts' <svg>s: 15 bars at most each
};

// A page lists this many rows at most.
constexpr int kPageRows = 5000;

// What the page of a query must hold, from the json of the same query: a row
// per file, uploader, area or place of a dupe, up to the page's limit; for
// each chart the largest 30 bars at most, in pieces of 15: a small bar per
// area shown, two charts for top, one for areas.
PageCounts CountsFromJson(const nlohmann::json& doc) {
  PageCounts counts;
  if (doc.is_discarded() || !doc.is_object()) return counts;
  const std::string view = doc.value("view", "");
  auto capped = [](size_t n) { return static_cast<int>(n > 30 ? 30 : n); };
  auto pieces = [](int bars) { return (bars + 14) / 15; };
  counts.rows = 0;
  if (view == "files") {
    for (const auto& area : doc["areas"]) counts.rows += static_cast<int>(area["files"].size());
    counts.bars = capped(doc["areas"].size());
    counts.charts = counts.bars > 0 ? 1 : 0;
    counts.pieces = pieces(counts.bars);
  } else if (view == "top") {
    counts.rows = static_cast<int>(doc["uploaders"].size());
    counts.bars = 2 * capped(doc["uploaders"].size());
    counts.charts = counts.rows > 0 ? 2 : 0;
    counts.pieces = 2 * pieces(counts.bars / 2);
  } else if (view == "areas") {
    counts.rows = static_cast<int>(doc["areas"].size());
    counts.bars = capped(doc["areas"].size());
    counts.charts = counts.rows > 0 ? 1 : 0;
    counts.pieces = pieces(counts.bars);
  } else if (view == "dupes") {
    for (const auto& dupe : doc["dupes"]) counts.rows += static_cast<int>(dupe["places"].size());
    counts.bars = 0;
    counts.charts = 0;
    counts.pieces = 0;
  }
  counts.rows = std::min(counts.rows, kPageRows);
  return counts;
}

// Each test starts its own browser with a fresh profile; a browser that
// cannot start fails the test here (never a skip, which ctest would not
// count as a failure).
class BrowserCheck : public testing::Test {
 protected:
  void SetUp() override {
    const std::string profile = MakeTempDir();
    ASSERT_FALSE(profile.empty()) << "no temporary directory for the browser's profile";
    std::string error;
    const std::string log = OutputDir() + "/chromium-" +
                            testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    started_ = StartBrowser(browser_, profile, log, error);
    ASSERT_TRUE(started_)
        << "The browser check cannot run: " << error
        << ". It needs Debian's chromium package (tools/install-deps.sh installs it); "
           "XFERBY_CHROMIUM may name another Chromium binary.";
  }
  void TearDown() override {
    if (started_) StopBrowser(browser_);
  }

  // Writes the page with xferstat, loads it at both sizes and checks it.
  void CheckPage(const std::string& drive_c, const ExpectedPage& expected,
                 const std::vector<std::string>& extra_args = {}) {
    SCOPED_TRACE(expected.name);
    const std::string dir = OutputDir();
    const std::string html_path = dir + "/" + expected.name + ".html";
    ProcessOptions options;
    options.args = expected.args;
    options.args.insert(options.args.end(), extra_args.begin(), extra_args.end());
    options.args.insert(options.args.end(), {"-q", "--format", "html", "-o", html_path, "C:\\BBS"});
    options.env = {{"XFERBY_DRIVE_C", drive_c}};
    const ProcessResult run = RunProcess(XFERSTAT_BINARY, options);
    ASSERT_LE(run.exit_code, 1) << run.err;
    // The same query as json, written by another format, gives the counts the
    // page must show; they must also be the ones this fixture was built for.
    ProcessOptions json_options = options;
    json_options.args.erase(json_options.args.end() - 5, json_options.args.end());
    json_options.args.insert(json_options.args.end(), {"--format", "json", "C:\\BBS"});
    const ProcessResult json_run = RunProcess(XFERSTAT_BINARY, json_options);
    ASSERT_LE(json_run.exit_code, 1) << json_run.err;
    const PageCounts counts = CountsFromJson(nlohmann::json::parse(json_run.out, nullptr, false));
    EXPECT_EQ(counts.rows, expected.rows);
    EXPECT_EQ(counts.bars, expected.bars);
    EXPECT_EQ(counts.charts, expected.charts);
    std::string why;
    EXPECT_TRUE(HtmlPageIsClean(ReadHostFile(html_path), &why)) << why;

    for (const Viewport& viewport : kViewports) {
      SCOPED_TRACE(std::to_string(viewport.width) + "x" + std::to_string(viewport.height));
      const std::string shot = dir + "/" + expected.name + "-" + std::to_string(viewport.width) + "x" +
                               std::to_string(viewport.height) + ".png";
      std::error_code ignored;
      std::filesystem::remove(shot, ignored);
      PageVisit visit;
      std::string error;
      ASSERT_TRUE(VisitPage(browser_, html_path, viewport.width, viewport.height, shot, visit, error))
          << error;
      EXPECT_EQ(visit.console_errors, std::vector<std::string>{});
      EXPECT_EQ(visit.requests, std::vector<std::string>{});
      EXPECT_EQ(visit.dom["unexpected"], nlohmann::json::array()) << "elements or attributes from host text";
      EXPECT_EQ(visit.dom["cut_off"], nlohmann::json::array()) << "elements past the window's right edge";
      EXPECT_EQ(visit.dom["mislabelled"], nlohmann::json::array()) << "cards' cells without their column's heading";
      EXPECT_EQ(visit.dom["rows"], counts.rows);
      EXPECT_EQ(visit.dom["bars"], counts.bars);
      EXPECT_EQ(visit.dom["charts"], counts.charts);
      EXPECT_EQ(visit.print.value("background", ""), "rgb(255, 255, 255)") << "print is not on white";
      EXPECT_EQ(visit.print.value("text", ""), "rgb(0, 0, 0)") << "print is not black on white";
      EXPECT_LE(visit.dom["page_width"].get<int>(), viewport.width) << "the page is wider than the window";
      const std::string text = visit.dom.value("text", "");
      for (const std::string& host_text : expected.texts)
        EXPECT_NE(text.find(host_text), std::string::npos) << "not shown as text: " << host_text;
      EXPECT_EQ(ReadHostFile(shot).substr(0, 8), "\x89PNG\r\n\x1A\n") << shot;
    }

    // On paper: every chart piece fits a page, even a landscape one, and
    // is kept whole, so no chart runs over the table after it; no name is
    // broken; table heads repeat on every page.
    PrintedPage printed;
    std::string error;
    ASSERT_TRUE(PrintPage(browser_, html_path, printed, error)) << error;
    const nlohmann::json& layout = printed.layout;
    EXPECT_EQ(layout["pieces"], counts.pieces);
    EXPECT_LE(layout["tallest_piece"].get<double>(), 640.0) << "a chart piece is taller than a landscape page";
    EXPECT_EQ(layout["unkept_pieces"], nlohmann::json::array()) << "chart pieces print may split";
    EXPECT_EQ(layout["overlaps"], nlohmann::json::array()) << "a chart over a table";
    EXPECT_EQ(layout["broken_names"], nlohmann::json::array()) << "names broken inside";
    EXPECT_EQ(layout["heads_not_repeated"], nlohmann::json::array());
    EXPECT_EQ(printed.pdf.substr(0, 5), "%PDF-");
    const std::string pdf_path = dir + "/" + expected.name + ".pdf";
    EXPECT_TRUE(WriteHostFile(pdf_path, printed.pdf)) << pdf_path;
  }

  // One page of a site written by --site into `site`, loaded at both sizes:
  // `rows` table rows, `bars` chart bars in `charts` charts, nothing fetched
  // but the site's stylesheet.
  void CheckSitePage(const std::string& site, const std::string& page, int rows, int bars, int charts,
                     const std::vector<std::string>& texts) {
    SCOPED_TRACE(page);
    const std::string path = site + "/" + page;
    std::string why;
    EXPECT_TRUE(HtmlPageIsClean(ReadHostFile(path), &why, true)) << why;
    std::string shot_name = std::filesystem::path(site).filename().string() + "-" + page;
    for (char& c : shot_name)
      if (c == '/' || c == '.') c = '-';
    for (const Viewport& viewport : kViewports) {
      SCOPED_TRACE(std::to_string(viewport.width) + "x" + std::to_string(viewport.height));
      const std::string shot = OutputDir() + "/" + shot_name + "-" + std::to_string(viewport.width) + "x" +
                               std::to_string(viewport.height) + ".png";
      PageVisit visit;
      std::string error;
      ASSERT_TRUE(VisitPage(browser_, path, viewport.width, viewport.height, shot, visit, error, true)) << error;
      EXPECT_EQ(visit.console_errors, std::vector<std::string>{});
      std::vector<std::string> requested;
      for (const std::string& url : visit.requests) requested.push_back(FileUrlPath(url));
      EXPECT_EQ(requested, std::vector<std::string>{site + "/style.css"});
      EXPECT_EQ(visit.dom["unexpected"], nlohmann::json::array()) << "elements or attributes from host text";
      EXPECT_EQ(visit.dom["cut_off"], nlohmann::json::array()) << "elements past the window's right edge";
      EXPECT_EQ(visit.dom["mislabelled"], nlohmann::json::array()) << "cards' cells without their column's heading";
      EXPECT_EQ(visit.dom["rows"], rows);
      EXPECT_EQ(visit.dom["bars"], bars);
      EXPECT_EQ(visit.dom["charts"], charts);
      EXPECT_EQ(visit.print.value("background", ""), "rgb(255, 255, 255)") << "print is not on white";
      EXPECT_EQ(visit.print.value("text", ""), "rgb(0, 0, 0)") << "print is not black on white";
      EXPECT_LE(visit.dom["page_width"].get<int>(), viewport.width) << "the page is wider than the window";
      const std::string text = visit.dom.value("text", "");
      for (const std::string& host_text : texts)
        EXPECT_NE(text.find(host_text), std::string::npos) << "not shown as text: " << host_text;
    }
  }

  // Writes the site of the host under `drive_c` into the output directory and
  // checks its index, the first area's page, `uploader`'s page and the
  // duplicates against the json of the same queries.
  void CheckSite(const std::string& drive_c, const std::string& name, const std::string& uploader,
                 const std::vector<std::string>& extra_args, const std::vector<std::string>& index_texts) {
    SCOPED_TRACE(name);
    const std::string site = OutputDir() + "/" + name;
    ProcessOptions options;
    options.args = extra_args;
    options.args.insert(options.args.end(), {"-q", "--site", site, "C:\\BBS"});
    options.env = {{"XFERBY_DRIVE_C", drive_c}};
    const ProcessResult run = RunProcess(XFERSTAT_BINARY, options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto json = [&](std::vector<std::string> args) {
      ProcessOptions o = options;
      o.args = extra_args;
      o.args.insert(o.args.end(), args.begin(), args.end());
      o.args.insert(o.args.end(), {"-q", "--format", "json", "C:\\BBS"});
      const ProcessResult r = RunProcess(XFERSTAT_BINARY, o);
      EXPECT_LE(r.exit_code, 1) << r.err;
      return nlohmann::json::parse(r.out, nullptr, false);
    };
    const nlohmann::json top = json({"--top", "0"}), areas = json({"--areas"}), files = json({}),
                         mine = json({"--user", uploader}), dupes = json({"--dupes"});
    auto capped = [](size_t n) { return static_cast<int>(n > 30 ? 31 : n); };
    const size_t uploaders = top["uploaders"].size(), area_count = areas["areas"].size();
    CheckSitePage(site, "index.html", static_cast<int>(std::min<size_t>(uploaders, 100) + std::min<size_t>(area_count, 100)),
                  2 * capped(uploaders) + capped(area_count), 3, index_texts);
    const nlohmann::json& first = files["areas"][0];
    CheckSitePage(site, "area/" + std::to_string(first["group"].get<int>()) + "-" +
                            std::to_string(first["number"].get<int>()) + ".html",
                  static_cast<int>(first["files"].size()), 0, 0, {first["files"][0]["name"]});
    int mine_rows = 0;
    for (const auto& area : mine["areas"]) mine_rows += static_cast<int>(area["files"].size());
    std::string stem;
    for (const auto& entry : std::filesystem::directory_iterator(site + "/uploader")) {
      const std::string page = ReadHostFile(entry.path().string());
      if (page.find("<h1>Files uploaded by " + EscapedForTest(uploader) + "</h1>") != std::string::npos)
        stem = entry.path().filename().string();
    }
    ASSERT_FALSE(stem.empty()) << "no page for " << uploader;
    CheckSitePage(site, "uploader/" + stem, mine_rows, 0, 0, {uploader});
    int places = 0;
    for (const auto& dupe : dupes["dupes"]) places += static_cast<int>(dupe["places"].size());
    CheckSitePage(site, "dupes.html", places, 0, 0, {});
  }

  // `text` as the page escapes it.
  static std::string EscapedForTest(const std::string& text) {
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

  HeadlessBrowser browser_;
  bool started_ = false;
};

// The demo BBS of `make run`: 15 selected files in 6 areas shown (one of
// them missing), 4 uploader keys, 7 areas, one name twice.
TEST_F(BrowserCheck, DemoBbsPagesOfEveryView) {
  const std::string root = MakeTempDir();
  ProcessOptions writer;
  writer.args = {root};
  ASSERT_EQ(RunProcess(DEMO_WRITER_BINARY, writer).exit_code, 0);
  const ExpectedPage pages[] = {
      {"demo-files", {}, 15, 6, 1, {"New Uploads", "PKZ204G.EXE", "The archiver everybody uses"}},
      {"demo-top", {"--top", "0"}, 4, 8, 2, {"JOHN DOE", "SYSOP"}},
      {"demo-areas", {"--areas"}, 7, 7, 1, {"CD-ROM Shelf", "missing", "skipped"}},
      {"demo-dupes", {"--dupes"}, 2, 0, 0, {"README.TXT", "Text Files"}},
  };
  for (const ExpectedPage& page : pages) CheckPage(root + "/c", page);
}

// The demo BBS as a site: its index, an area, JOHN DOE's page, the duplicates.
TEST_F(BrowserCheck, DemoBbsSite) {
  const std::string root = MakeTempDir();
  ProcessOptions writer;
  writer.args = {root};
  ASSERT_EQ(RunProcess(DEMO_WRITER_BINARY, writer).exit_code, 0);
  CheckSite(root + "/c", "demo-site", "JOHN DOE", {}, {"JOHN DOE", "CD-ROM Shelf", "Downloads"});
}

// A host whose titles, file names, descriptions and uploaders hold markup,
// references and code page 437 control glyphs, and a --title of markup; one
// uploader's handle is as long as a listing holds (cut on the charts' bars,
// whole in the tables); a title and a description without a blank must wrap
// inside the window, at a phone's width and a desktop's.
TEST_F(BrowserCheck, HostileHostTextStaysText) {
  const std::string root = MakeTempDir();
  const std::string script = "<script>alert(1)</script>";
  const std::string img = "\"><img src=x onerror=alert(1)>";
  const std::string glyphs = "\x01\x02\x7F\xC9\xCD\xBB\xDB";  // ☺☻⌂╔═╗█
  const std::string long_handle = "WWWWWWWWWWMMMMMMMMMM THE LONGEST HANDLE ON THE B";  // 49 characters
  // A description as long as a listing holds with no blank to wrap at.
  const std::string unbroken_description(81, '\xCD');  // a rule of double lines
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  const std::vector<AreaFixture> areas = {
      {script + std::string(14, '\xCD'), "SCRIPT", "C:\\FILES\\", 0, 0},  // 39 characters, no blank
      {img, "IMG", "C:\\FILES\\", 0, 2},
      {"&amp;\x03" "4 " + glyphs, "<I>", "C:\\FILES\\", 0, 2},  // listing missing
  };
  const std::vector<EntryFixture> first = {
      {"<b>X</b>.ZIP", img, 10, "<script>alert(2)</script>"},
      {"AMP.TXT", "&amp; &lt; " + glyphs, 1, "&amp;" + glyphs},
      {"SAME.ZIP", unbroken_description, 5, "<script>alert(2)</script>"},
      {"LONG.ZIP", "by the longest handle", 3, long_handle},
  };
  const std::vector<EntryFixture> second = {
      {"SAME.ZIP", "<a href=http://example.com/>link</a>", 7, "\"><img src=x onerror=alert(3)>"},
  };
  for (const auto& [path, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"/c/bbs/status.dat", StatusRecordBytes(status)},
           {"/c/bbs/data/user.lst", UserListBytes({"", "SYSOP"})},
           {"/c/bbs/data/fboards.dat", AreaListBytes(areas)},
           {"/c/files/script.dir", ListingBytes(first)},
           {"/c/files/img.dir", ListingBytes(second)},
       })
    ASSERT_TRUE(WriteHostFile(root + path, bytes)) << path;

  const std::string shown_glyphs = "☺☻⌂╔═╗█";
  const std::string title = "<script>alert(3)</script> & \"Board\"";
  const ExpectedPage pages[] = {
      {"hostile-files", {}, 5, 3, 1,
       {title, script, img, "<b>X</b>.ZIP", "&amp; &lt; " + shown_glyphs, "<a href=http://example.com/>link</a>",
        "&amp; " + shown_glyphs, long_handle}},
      {"hostile-top", {"--top", "0"}, 4, 8, 2,
       {"<SCRIPT>ALERT(2)</SCRIPT>", "\"><IMG SRC=X ONERROR=ALERT(3)>", "&AMP;" + shown_glyphs, long_handle,
        "WWWWWWWWWWMMMMMMMMMM TH…"}},
      {"hostile-areas", {"--areas"}, 3, 3, 1, {script, img, "C:\\FILES\\<I>.DIR", "missing"}},
      {"hostile-dupes", {"--dupes"}, 2, 0, 0, {"SAME.ZIP", script, img}},
  };
  for (const ExpectedPage& page : pages) CheckPage(root + "/c", page, {"--title", title});
  CheckSite(root + "/c", "hostile-site", "<SCRIPT>ALERT(2)</SCRIPT>", {"--title", title},
            {title, "<SCRIPT>ALERT(2)</SCRIPT>", long_handle});
}

// A host past what one page lists: 40 areas (one listing missing, one
// skipped), 5,708 files with long descriptions, 45 uploaders, listings
// three directories deep.
// The pages list their first 5,000 rows and say so, the charts show their
// largest 30 with the rest in words, and every page prints as a person
// would want it on paper.
TEST_F(BrowserCheck, ALargeHostGivesPagesThatStayUsableAndPrint) {
  const std::string root = MakeTempDir();
  StatusFixture status{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
  std::vector<AreaFixture> areas;
  std::vector<std::pair<std::string, std::string>> files = {{"/c/bbs/status.dat", StatusRecordBytes(status)}};
  for (int i = 0; i < 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "AREA%02d", i);
    areas.push_back({"Uploads Area " + std::to_string(i) + " - Sysop Utilities", name,
                     "C:\\FILES\\ARCHIVE\\UPLOADS\\", static_cast<uint8_t>(i == 7 ? 1 : 0), 0});
    if (i == 5) continue;  // its listing is missing
    std::vector<EntryFixture> entries;
    for (int j = 0; j < 130 + i; ++j) {
      char file[16];
      std::snprintf(file, sizeof file, "F%02d%04d.ZIP", i, j);
      // Descriptions as long as a listing holds, which squeeze the other columns.
      entries.push_back({file, "A file of area " + std::to_string(i) + " with a description that fills all of its room",
                         static_cast<uint16_t>(8 + j % 50),
                         "USER " + std::to_string((i * 7 + j) % 45)});
    }
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    files.push_back({"/c/files/archive/uploads/" + lower + ".dir", ListingBytes(entries)});
  }
  files.push_back({"/c/bbs/data/fboards.dat", AreaListBytes(areas)});
  files.push_back({"/c/bbs/data/user.lst", UserListBytes({"", "SYSOP"})});
  for (const auto& [path, bytes] : files) ASSERT_TRUE(WriteHostFile(root + path, bytes)) << path;

  const ExpectedPage pages[] = {
      {"large-files", {}, 5000, 30, 1, {"This page lists the first 5,000 of its 5,708 rows", "--format csv",
                                        "The other 9 areas:"}},
      {"large-top", {"--top", "0"}, 45, 60, 2, {"The other 15 uploaders:"}},
      {"large-areas", {"--areas"}, 40, 30, 1, {"1 of them missing, 1 skipped", "C:\\FILES\\ARCHIVE\\UPLOADS\\AREA39.DIR"}},
  };
  for (const ExpectedPage& page : pages) CheckPage(root + "/c", page);
}

}  // namespace

namespace {

// The check's own failure path: a browser that cannot be run is reported
// with its reason, quickly, and leaves no process behind.
TEST(HeadlessBrowserStart, ABrowserThatCannotRunIsAFailureThatSaysWhy) {
  const char* saved = std::getenv("XFERBY_CHROMIUM");
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("XFERBY_CHROMIUM", "/nonexistent/chromium", 1);
  HeadlessBrowser browser;
  std::string error;
  const bool started = StartBrowser(browser, MakeTempDir(), MakeTempDir() + "/chromium.log", error);
  if (saved != nullptr) ::setenv("XFERBY_CHROMIUM", restore.c_str(), 1); else ::unsetenv("XFERBY_CHROMIUM");
  EXPECT_FALSE(started);
  EXPECT_NE(error.find("/nonexistent/chromium"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_EQ(browser.pid, -1);
}

}  // namespace
