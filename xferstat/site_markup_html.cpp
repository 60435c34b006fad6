// The html form of the site's pages: the single page's frame, tables and
// charts, each page linking the one stylesheet.

#include <utility>

#include "xferstat/html_chart.h"
#include "xferstat/column_text.h"
#include "xferstat/html_escape.h"
#include "xferstat/shown_name.h"
#include "xferstat/site_markup.h"
#include "xferstat/site_names.h"

namespace {

class HtmlMarkup : public SiteMarkup {
 public:
  std::string PagePath(const std::string& dir, const std::string& stem, int64_t page) const override {
    return dir + PagedName(stem, page, ".html");
  }
  std::string PageStart(const PageHeading& heading) const override { return ::PageStart(heading); }
  std::string PageEnd() const override { return ::PageEnd(); }

  void SectionStart(std::string& out, const std::string& css_class, const std::string& heading,
                    const std::string& link) const override {
    if (!css_class.empty()) {
      out += "<section class=\"";
      AppendEscapedHtml(out, css_class);
      out += "\">\n";
    }
    out += "<h2>";
    if (!link.empty()) {
      out += "<a href=\"";
      AppendEscapedHtml(out, link);
      out += "\">";
    }
    AppendEscapedHtml(out, heading);
    if (!link.empty()) out += "</a>";
    out += "</h2>\n";
  }
  void SectionEnd(std::string& out) const override { out += "</section>\n"; }

  void Paragraph(std::string& out, const std::string& css_class, const std::string& text) const override {
    out += "<p class=\"";
    AppendEscapedHtml(out, css_class);
    out += "\">";
    AppendEscapedHtml(out, text);
    out += "</p>\n";
  }
  void Link(std::string& out, const std::string& href, const std::string& text) const override {
    out += "<p><a href=\"";
    AppendEscapedHtml(out, href);
    out += "\">";
    AppendEscapedHtml(out, text);
    out += "</a></p>\n";
  }
  void LinkList(std::string& out, const std::string& css_class,
                const std::vector<std::pair<std::string, std::string>>& links) const override {
    out += "<ul class=\"";
    AppendEscapedHtml(out, css_class);
    out += "\">\n";
    for (const auto& [href, text] : links) {
      out += "<li><a href=\"";
      AppendEscapedHtml(out, href);
      out += "\">";
      AppendEscapedHtml(out, text);
      out += "</a></li>\n";
    }
    out += "</ul>\n";
  }
  void Charts(std::string& out, const std::vector<std::pair<BarChart, std::string>>& charts) const override {
    out += "<div class=\"charts\">\n";
    for (const auto& [chart, rest_line] : charts) AppendChartFigure(out, chart, rest_line);
    out += "</div>\n";
  }
  void TableStart(std::string& out, const std::string& caption,
                  const std::vector<HtmlColumn>& columns) const override {
    AppendTableStart(out, caption, columns);
  }
  void TableRow(std::string& out, const std::vector<HtmlColumn>& columns,
                const std::vector<HtmlCell>& cells) const override {
    AppendTableRow(out, columns, cells);
  }
  void TableEnd(std::string& out) const override { AppendTableEnd(out); }

  // The row as AppendTableRow writes it, straight from the record with one
  // escaping step, and the cells' start tags made once per table form.
  void EntryRow(std::string& out, const std::vector<HtmlColumn>& columns, std::string_view name, uint64_t bytes,
                std::string_view uploader, const std::string& uploader_link,
                std::string_view description) const override {
    const std::vector<std::string>& cells = CellStarts(columns);
    size_t c = 0;
    out += "<tr>";
    out += cells[c++];
    AppendEscapedHostText(out, name);
    out += "</td>";
    out += cells[c++];
    AppendSizeContent(out, bytes);
    out += "</td>";
    if (!uploader_link.empty()) {
      out += cells[c++];
      // The site's own link: '/', '.', '-', letters and digits, nothing to escape.
      out += "<a href=\"";
      out += uploader_link;
      out += "\">";
      const size_t blanks = TrailingBlanks(uploader);
      AppendEscapedHostText(out, uploader.substr(0, uploader.size() - blanks));
      for (size_t i = 0; i < blanks; ++i) out += kBlankMark;
      out += "</a></td>";
    }
    out += cells[c];
    AppendEscapedHostText(out, description);
    out += "</td></tr>\n";
  }

  void NextPage(std::string& out, const std::string& href, int64_t page) const override {
    out += "<nav class=\"pages\"><a href=\"";
    AppendEscapedHtml(out, href);
    out += "\">Next page (" + std::to_string(page) + ")</a></nav>\n";
  }

 private:
  const std::vector<std::string>& CellStarts(const std::vector<HtmlColumn>& columns) const {
    for (const auto& [form, starts] : cell_starts_)
      if (form == &columns) return starts;
    std::vector<std::string> starts;
    for (const HtmlColumn& c : columns) starts.push_back(CellStart(c));
    cell_starts_.emplace_back(&columns, std::move(starts));
    return cell_starts_.back().second;
  }
  mutable std::vector<std::pair<const std::vector<HtmlColumn>*, std::vector<std::string>>> cell_starts_;
};

}  // namespace

std::unique_ptr<SiteMarkup> MakeHtmlMarkup() { return std::make_unique<HtmlMarkup>(); }
