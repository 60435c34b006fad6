// The html format fed events directly: what each view's page holds, with
// more rows than a chart shows, and with nothing found.

#include <gtest/gtest.h>

#include <regex>

#include "xferstat/formats.h"
#include "xferstat/html_check.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The text of every bar's <title> in the chart with this id, in order.
std::vector<std::string> BarTitles(const std::string& page, const std::string& chart_id) {
  const size_t start = page.find("id=\"" + chart_id + "\"");
  if (start == std::string::npos) return {};
  const std::string chart = page.substr(start, page.find("</svg>", start) - start);
  std::vector<std::string> titles;
  const std::regex bar("<rect class=\"bar\"[^>]*><title>([^<]*)</title>");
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

TEST(HtmlFormat, AreasChartShowsTheLargestThirtyAndSumsTheRest) {
  PageWriter writer(View::Areas);
  Summary summary;
  for (int i = 0; i < 35; ++i) {
    AreaRow row;
    row.area = {i / 10, i % 10, "Area " + std::to_string(i), "C:\\A.DIR"};
    row.files = 1;
    row.bytes = 1024 * (i + 1);  // area 34 is the largest
    summary.total_files += 1;
    summary.total_bytes += row.bytes;
    writer.format->AreaListed(row);
  }
  summary.rows = 35;
  const std::string& page = writer.Finish(summary);
  EXPECT_EQ(Count(page, "<tr><td"), 35u);
  const auto bars = BarTitles(page, "chart-area-bytes");
  ASSERT_EQ(bars.size(), 31u);
  EXPECT_EQ(bars[0], "Area 34 (group 3, area 4): 35,840 bytes");
  EXPECT_EQ(bars[29], "Area 5 (group 0, area 5): 6,144 bytes");
  EXPECT_EQ(bars[30], "The other 5 areas: 15,360 bytes");  // 1 + 2 + 3 + 4 + 5 KB
  EXPECT_NE(page.find("35 files, 630 KB (645,120 bytes) in 35 areas"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"query\">Files uploaded by &lt;anyone&gt;</p>"), std::string::npos);
}

TEST(HtmlFormat, TopChartsFollowTheRankingAndSumTheRest) {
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
  ASSERT_EQ(files.size(), 31u);
  ASSERT_EQ(bytes.size(), 31u);
  EXPECT_EQ(files[0], "USER 1: 99");
  EXPECT_EQ(bytes[0], "USER 1: 128 bytes");  // the ranking's order, not the size's
  EXPECT_EQ(files[30], "The other 2 uploaders: 137");
  EXPECT_EQ(bytes[30], "The other 2 uploaders: 8,064 bytes");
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
  EXPECT_NE(page.find("2 files, 161 KB (164,864 bytes) in 2 areas"), std::string::npos);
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
