// The html format fed events directly: what each view's page holds, with
// more rows than a chart shows, and with nothing found.

#include <gtest/gtest.h>

#include <regex>

#include "xferstat/formats.h"
#include "tests/support/html_check.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The figure of the chart with this id: its pieces and the line beneath.
std::string Figure(const std::string& page, const std::string& chart_id) {
  const size_t start = page.find("id=\"" + chart_id + "\"");
  if (start == std::string::npos) return {};
  return page.substr(start, page.find("</figure>", start) - start);
}

// The text of every bar's <title> in the chart with this id, in order.
std::vector<std::string> BarTitles(const std::string& page, const std::string& chart_id) {
  const std::string chart = Figure(page, chart_id);
  std::vector<std::string> titles;
  const std::regex bar("<rect class=\"bar[^\"]*\"[^>]*><title>([^<]*)</title>");
  for (auto it = std::sregex_iterator(chart.begin(), chart.end(), bar); it != std::sregex_iterator(); ++it)
    titles.push_back((*it)[1]);
  return titles;
}

struct PageWriter {
  std::string page;
  OutputStream out{AppendToString, &page};
  std::unique_ptr<ReportFormat> format;

  explicit PageWriter(View view, TopMeasure by = TopMeasure::Files) {
    FormatContext context;
    context.out = &out;
    format = MakeFormat("html", context);
    Query query;
    query.view = view;
    query.by = by;
    query.title = "File uploads";
    query.description = "Files uploaded by <anyone>";
    format->Begin(query);
  }
  const std::string& Finish(const Summary& summary) {
    format->End(summary);
    out.Flush();
    std::string why;
    EXPECT_TRUE(HtmlPageIsClean(page, &why)) << why;
    return page;
  }
};

// The line of text beneath the chart with this id ("" = none).
std::string RestLine(const std::string& page, const std::string& chart_id) {
  const std::string chart = Figure(page, chart_id);
  const size_t at = chart.find("<p class=\"chart-rest\">");
  if (at == std::string::npos) return "";
  const size_t text = at + std::string("<p class=\"chart-rest\">").size();
  return chart.substr(text, chart.find("</p>", text) - text);
}

// The largest 30 are bars on their own scale; the rest is a line of text,
// which counts the problem areas among them.
TEST(HtmlFormat, AreasChartShowsTheLargestThirtyAndTellsTheRestInWords) {
  PageWriter writer(View::Areas);
  Summary summary;
  for (int i = 0; i < 35; ++i) {
    AreaRow row;
    row.area = {i / 10, i % 10, "Area " + std::to_string(i), "C:\\A.DIR"};
    row.files = 1;
    row.bytes = 1024 * (i + 1);  // area 34 is the largest
    if (i < 3) row.status = i == 0 ? AreaStatus::Missing : AreaStatus::Skipped;
    summary.total_files += 1;
    summary.total_bytes += row.bytes;
    writer.format->AreaListed(row);
  }
  summary.rows = 35;
  const std::string& page = writer.Finish(summary);
  EXPECT_EQ(Count(page, "<tr><td"), 35u);
  const auto bars = BarTitles(page, "chart-area-bytes");
  ASSERT_EQ(bars.size(), 30u);
  EXPECT_EQ(bars[0], "Area 34 (group 3, area 4): 35,840 bytes");
  EXPECT_EQ(bars[29], "Area 5 (group 0, area 5): 6,144 bytes");
  // 1 + 2 + 3 + 4 + 5 KB, not a bar that would dwarf the others.
  EXPECT_EQ(RestLine(page, "chart-area-bytes"),
            "The other 5 areas: 15 KB (15,360 bytes) together; 2 of them skipped, 1 missing.");
  // Thirty bars print as two pieces on one scale: the same axis in each.
  EXPECT_EQ(Count(page, "<svg"), 2u);
  EXPECT_NE(page.find("id=\"chart-area-bytes-2\""), std::string::npos);
  EXPECT_NE(page.find("aria-label=\"Size per area, bars 16 to 30 of 30: a bar chart of 15 bars;"), std::string::npos);
  const std::regex axis_end("<text class=\"tick\" x=\"76.00%\"[^>]*>([^<]*)</text>");
  std::vector<std::string> axis_ends;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), axis_end); it != std::sregex_iterator(); ++it)
    axis_ends.push_back((*it)[1]);
  EXPECT_EQ(axis_ends, (std::vector<std::string>{"40 KB", "40 KB"}));
  EXPECT_NE(page.find("35 files, 630 KB (645,120 bytes) in 35 areas"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"query\">Files uploaded by &lt;anyone&gt;</p>"), std::string::npos);
}

TEST(HtmlFormat, TopChartsFollowTheRankingAndTellTheRestInWords) {
  PageWriter writer(View::Top);
  for (int i = 1; i <= 32; ++i) {
    UploaderRow row;
    row.rank = i;
    row.uploader = "USER " + std::to_string(i);
    row.files = 100 - i;
    row.bytes = 128 * i;
    row.areas = 1;
    writer.format->UploaderRanked(row);
  }
  const std::string& page = writer.Finish({2500, 0, 32});
  EXPECT_EQ(Count(page, "<tr><td"), 32u);
  const auto files = BarTitles(page, "chart-uploader-files");
  const auto bytes = BarTitles(page, "chart-uploader-bytes");
  ASSERT_EQ(files.size(), 30u);
  ASSERT_EQ(bytes.size(), 30u);
  EXPECT_EQ(files[0], "USER 1: 99");
  EXPECT_EQ(bytes[0], "USER 1: 128 bytes");  // the ranking's order, not the size's
  EXPECT_EQ(RestLine(page, "chart-uploader-files"), "The other 2 uploaders: 137 files together.");
  EXPECT_EQ(RestLine(page, "chart-uploader-bytes"), "The other 2 uploaders: 7.9 KB (8,064 bytes) together.");
}

// A long handle is cut in both charts and whole in the table and the bars'
// titles.
TEST(HtmlFormat, ALongUploaderIsWholeInTheTableAndCutInTheCharts) {
  const std::string handle = "A HANDLE OF FORTY-NINE CHARACTERS, AS LONG AS ANY";
  PageWriter writer(View::Top);
  writer.format->UploaderRanked({1, handle, 3, 4096, 1});
  const std::string& page = writer.Finish({3, 4096, 1});
  EXPECT_NE(page.find("<td data-label=\"Uploader\">" + handle + "</td>"), std::string::npos);
  EXPECT_EQ(BarTitles(page, "chart-uploader-files"), std::vector<std::string>{handle + ": 3"});
  EXPECT_EQ(BarTitles(page, "chart-uploader-bytes"), std::vector<std::string>{handle + ": 4,096 bytes"});
  EXPECT_EQ(Count(page, ">A HANDLE OF FORTY-NINE…</text>"), 2u);
}

TEST(HtmlFormat, TopBySizeShowsTheSizeChartFirst) {
  for (TopMeasure by : {TopMeasure::Files, TopMeasure::Bytes}) {
    PageWriter writer(View::Top, by);
    writer.format->UploaderRanked({1, "SYSOP", 3, 4096, 1});
    const std::string& page = writer.Finish({3, 4096, 1});
    const bool size_first = page.find("chart-uploader-bytes") < page.find("chart-uploader-files");
    EXPECT_EQ(size_first, by == TopMeasure::Bytes);
    EXPECT_NE(page.find(by == TopMeasure::Bytes ? "<caption>Uploaders ranked by size</caption>"
                                                : "<caption>Uploaders ranked by files</caption>"),
              std::string::npos);
  }
}

TEST(HtmlFormat, FilesViewHasATablePerAreaAndOneSmallBarPerArea) {
  PageWriter writer(View::Files);
  const AreaRef games{0, 2, "Games", "C:\\GAMES.DIR"};
  const AreaRef cdrom{1, 1, "CD-ROM", "C:\\CDROM.DIR"};
  writer.format->AreaBegun(games);
  writer.format->Entry(games, {"CHESS.ZIP", "Chess <b>", 153600, "John Doe"});
  writer.format->Entry(games, {"MAZE.ZIP", "Maze & more", 11264, "JOHN DOE"});
  writer.format->AreaEnded(games, AreaStatus::Ok, {2, 164864});
  writer.format->AreaBegun(cdrom);
  writer.format->AreaEnded(cdrom, AreaStatus::Missing, {0, 0});
  const std::string& page = writer.Finish({2, 164864, 2});
  EXPECT_EQ(Count(page, "<table"), 1u);  // the missing listing has no empty table
  EXPECT_EQ(Count(page, "<tr><td"), 2u);
  EXPECT_NE(page.find("<td data-label=\"Description\">Chess &lt;b&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find("<data value=\"153600\">150 KB</data>"), std::string::npos);
  EXPECT_NE(page.find("The listing could not be opened."), std::string::npos);
  EXPECT_EQ(BarTitles(page, "chart-area-files"),
            (std::vector<std::string>{"Games (group 0, area 2) · 161 KB: 2",
                                      "CD-ROM · listing missing (group 1, area 1) · 0 B: 0"}));
  // The missing area's bar and label are marked, the other's are not.
  EXPECT_EQ(Count(page, "<text class=\"label marked missing\""), 1u);
  EXPECT_EQ(Count(page, "<rect class=\"bar marked missing\""), 1u);
  EXPECT_EQ(Count(page, "<rect class=\"bar\""), 1u);
  EXPECT_EQ(RestLine(page, "chart-area-files"), "");
  EXPECT_NE(page.find("2 files, 161 KB (164,864 bytes) in 2 areas"), std::string::npos);
}

// The files chart is capped as the others are: the 30 areas with the most
// files, a missing one among the rest counted in the line beneath.
TEST(HtmlFormat, FilesChartShowsTheThirtyAreasWithTheMostFiles) {
  PageWriter writer(View::Files);
  Summary summary;
  for (int i = 0; i < 32; ++i) {
    const AreaRef area{0, i, "Area " + std::to_string(i), "C:\\A.DIR"};
    writer.format->AreaBegun(area);
    for (int f = 0; f < i; ++f) writer.format->Entry(area, {"F.ZIP", "", 128, "SYSOP"});
    writer.format->AreaEnded(area, i == 0 ? AreaStatus::Missing : AreaStatus::Ok, {i, 128 * i});
    summary.total_files += i;
    summary.total_bytes += 128 * i;
  }
  summary.rows = 32;
  const std::string& page = writer.Finish(summary);
  const auto bars = BarTitles(page, "chart-area-files");
  ASSERT_EQ(bars.size(), 30u);
  EXPECT_EQ(bars[0], "Area 31 (group 0, area 31) · 3.9 KB: 31");
  EXPECT_EQ(bars[29], "Area 2 (group 0, area 2) · 256 B: 2");
  EXPECT_EQ(RestLine(page, "chart-area-files"), "The other 2 areas: 1 file together; 1 of them missing.");
}

// Past 5,000 rows the page lists the first 5,000 and says how many there
// are and how to get them all; an area whose files fall past the limit
// says so under its heading, and keeps its totals.
TEST(HtmlFormat, APageListsItsFirstFiveThousandRowsAndSaysHowToGetThemAll) {
  PageWriter writer(View::Files);
  const AreaRef first{0, 1, "First", "C:\\FIRST.DIR"};
  const AreaRef second{0, 2, "Second", "C:\\SECOND.DIR"};
  const AreaRef third{0, 3, "Third", "C:\\THIRD.DIR"};
  const std::pair<AreaRef, int> areas[] = {{first, 4998}, {second, 5}, {third, 2}};
  for (const auto& [area, files] : areas) {
    writer.format->AreaBegun(area);
    for (int i = 0; i < files; ++i) writer.format->Entry(area, {"F.ZIP", "", 128, "SYSOP"});
    writer.format->AreaEnded(area, AreaStatus::Ok, {files, 128 * files});
  }
  const std::string& page = writer.Finish({5005, 5005 * 128, 3});
  EXPECT_EQ(Count(page, "<tr><td"), 5000u);
  EXPECT_EQ(Count(page, "<table"), 2u);  // the third area's files are all past the limit
  EXPECT_EQ(Count(page, "Its last 3 files are past the page&#39;s row limit and not listed here."), 1u);
  EXPECT_EQ(Count(page, "Its files are past the page&#39;s row limit and not listed here."), 1u);
  EXPECT_NE(page.find("<p class=\"area-total\">2 files, 256 B</p>"), std::string::npos);
  EXPECT_NE(page.find("This page lists the first 5,000 of its 5,005 rows. All of them are in the same query "
                      "written with --format csv or --format json."),
            std::string::npos);
}

// The limit counts rows of every view, the places of a name twice found too.
TEST(HtmlFormat, TheRowLimitHoldsInEveryView) {
  for (View view : {View::Top, View::Areas, View::Dupes}) {
    PageWriter writer(view);
    for (int i = 0; i < 5001; ++i) {
      const AreaRef area{0, i, "A", "C:\\A.DIR"};
      if (view == View::Top) writer.format->UploaderRanked({i + 1, "USER " + std::to_string(i), 1, 128, 1});
      if (view == View::Areas) writer.format->AreaListed({area, AreaStatus::Ok, 1, 1, 128, 1});
      if (view == View::Dupes && i % 3 == 0)
        writer.format->DupeFound({"F.ZIP", {{area, "SYSOP", 128}, {area, "SYSOP", 128}, {area, "SYSOP", 128}}});
    }
    const std::string& page = writer.Finish({5001, 5001 * 128, view == View::Dupes ? 1667 : 5001});
    EXPECT_EQ(Count(page, "<tr><td"), 5000u) << ViewName(view);
    EXPECT_NE(page.find("the first 5,000 of its 5,001 rows"), std::string::npos) << ViewName(view);
  }
}

// Exactly 5,000 rows fit: no word of a limit.
TEST(HtmlFormat, FiveThousandRowsAreListedWhole) {
  PageWriter writer(View::Top);
  for (int i = 0; i < 5000; ++i) writer.format->UploaderRanked({i + 1, "U" + std::to_string(i), 1, 128, 1});
  const std::string& page = writer.Finish({5000, 5000 * 128, 5000});
  EXPECT_EQ(Count(page, "<tr><td"), 5000u);
  EXPECT_EQ(page.find("row limit"), std::string::npos);
  EXPECT_EQ(page.find("class=\"row-limit\""), std::string::npos);
}

// Each blank at the end of an uploader's name is marked, in the table and
// in the chart, and the legend says what the mark means; a page where no
// name ends in a blank has no legend.
TEST(HtmlFormat, BlanksEndingANameAreMarkedAndExplained) {
  const std::string mark = "\xe2\x90\xa3";
  const std::string legend = "<p class=\"legend\">" + mark +
                             " stands for a blank at the end of an uploader&#39;s name, which makes it another name "
                             "than the one without it.</p>";
  for (const bool blanks : {true, false}) {
    SCOPED_TRACE(blanks ? "two blanks" : "none");
    PageWriter writer(View::Top);
    writer.format->UploaderRanked({1, blanks ? "ANN LEE  " : "ANN LEE", 1, 128, 1});
    const std::string& page = writer.Finish({1, 128, 1});
    const std::string shown = blanks ? "ANN LEE" + mark + mark : "ANN LEE";
    EXPECT_NE(page.find("data-label=\"Uploader\">" + shown + "</td>"), std::string::npos) << page;
    EXPECT_NE(Figure(page, "chart-uploader-files").find(shown), std::string::npos) << page;
    EXPECT_EQ(page.find("ANN LEE "), std::string::npos) << "a blank left unmarked";
    EXPECT_EQ(Count(page, legend), blanks ? 1u : 0u) << page;
  }
}

TEST(HtmlFormat, EmptyViewsSayWhatFoundNothingWithNoTableOrChart) {
  const std::pair<View, const char*> cases[] = {
      {View::Files, "No entry was selected."},
      {View::Top, "No entry was selected."},
      {View::Areas, "No area matched."},
      {View::Dupes, "No file name occurs more than once."},
  };
  for (const auto& [view, text] : cases) {
    PageWriter writer(view);
    const std::string& page = writer.Finish({});
    EXPECT_NE(page.find(text), std::string::npos) << ViewName(view);
    EXPECT_EQ(page.find("<svg"), std::string::npos) << ViewName(view);
    EXPECT_EQ(page.find("<table"), std::string::npos) << ViewName(view);
  }
}

}  // namespace
