// The html form of the site's pages: the single page's frame, tables and
// charts, each page linking the one stylesheet.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>

#include "xferstat/html_chart.h"
#include "xferstat/column_text.h"
#include "xferstat/html_escape.h"
#include "xferstat/html_file_row.h"
#include "xferstat/html_numbers.h"
#include "xferstat/shown_name.h"
#include "xferstat/site_markup.h"
#include "xferstat/site_names.h"

namespace {

// The room of a row's tags and numbers, less its cells' start tags, the
// uploader's link and the host text.
constexpr size_t kRowFixedRoom = 128 + 20 + kFormattedNumberRoom;

// Copies `text` to `p` and returns the place after it, so calls chain along a row. It checks no
// room and writes no closing zero: the caller must have counted the bytes beforehand.
char* Put(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

class HtmlMarkup : public SiteMarkup {
 public:
  std::string PagePath(const std::string& dir, const std::string& stem, int64_t page) const override {
    return dir + PagedName(stem, page, ".html");
  }
  // The `::` picks the free function; without it the member would call itself without end.
  std::string PageStart(const PageHeading& heading) const override { return ::PageStart(heading); }
  std::string PageEnd() const override { return ::PageEnd(); }

  // A section element is opened only for a class, while SectionEnd writes the closing tag in any
  // case. A caller that passes an empty class must leave SectionEnd out, as WriteUploaderPages
  // does.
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
  void EntryTableStart(std::string& out, const std::string& caption, const std::vector<HtmlColumn>& columns,
                       const char* css_class) const override {
    AppendTableStart(out, caption, columns, css_class);
  }

  // A row of an entry table straight from the record, with one escaping
  // step into a buffer on the stack (a record's fields are short). Its cells
  // carry no data-label: the stylesheet labels the columns of the table's
  // form, which saves a quarter of the page.
  void EntryRow(std::string& out, const std::vector<HtmlColumn>& columns, std::string_view name, uint64_t bytes,
                std::string_view uploader, const std::string& uploader_link, std::string_view description,
                const char* readable_end) const override {
    // The cells go in a fixed order: name, size, uploader where there is a link, description. `c`
    // walks the start tags beside them unchecked, so `columns` must hold four columns with a link
    // and three without.
    const std::vector<std::string>& cells = CellStarts(columns);
    // The room is an upper bound, taken before a byte is written because Put checks nothing. An
    // uploader's byte may come out as escaped text or as a blank's symbol, so the larger of the
    // two counts.
    size_t room = kRowFixedRoom + uploader_link.size() + HtmlHostRoom(name.size() + description.size()) +
                  std::max(HtmlHostRoom(uploader.size()), uploader.size() * kTrailingBlankSymbol.size());
    for (const std::string& cell : cells) room += cell.size();
    char stack[4096];
    std::unique_ptr<char[]> heap;
    // A row that may need more than 4096 bytes gets its room from the heap, freed by `heap` at
    // return; the code below is the same for both.
    char* const row = room <= sizeof stack ? stack : (heap.reset(new char[room]), heap.get());
    char* p = row;
    size_t c = 0;
    p = Put(p, "<tr>");
    p = Put(p, cells[c++]);
    p = PutHtmlHost(p, name, readable_end);
    p = Put(p, "</td>");
    p = Put(p, cells[c++]);
    p = Put(p, "<data value=\"");
    // 20 digits hold the largest 64-bit value, 18446744073709551615, so to_chars does not run out
    // of room.
    p = std::to_chars(p, p + 20, bytes).ptr;
    p = Put(p, "\">");
    p = PutFormatSize(p, bytes);
    p = Put(p, "</data></td>");
    // Without a link no cell is written and `c` stays, so the description takes cells[2] of three
    // columns; with one it takes cells[3] of four.
    if (!uploader_link.empty()) {
      p = Put(p, cells[c++]);
      // The site's own link: '/', '.', '-', letters and digits, nothing to escape.
      p = Put(p, "<a href=\"");
      p = Put(p, uploader_link);
      p = Put(p, "\">");
      // Blanks at the end of a cell would not show in a browser. JOE with two blanks after it is
      // written as JOE and two symbols, so it can be told from plain JOE.
      const size_t blanks = TrailingBlanks(uploader);
      p = PutHtmlHost(p, uploader.substr(0, uploader.size() - blanks), readable_end);
      for (size_t i = 0; i < blanks; ++i) p = Put(p, kTrailingBlankSymbol);
      p = Put(p, "</a></td>");
    }
    p = Put(p, cells[c]);
    p = PutHtmlHost(p, description, readable_end);
    p = Put(p, "</td></tr>\n");
    out.append(row, static_cast<size_t>(p - row));
  }

  void NextPage(std::string& out, const std::string& href, int64_t page) const override {
    out += "<nav class=\"pages\"><a href=\"";
    AppendEscapedHtml(out, href);
    out += "\">Next page (" + std::to_string(page) + ")</a></nav>\n";
  }

 private:
  // Finds the start tags by the address of `columns`, not by its contents, so the vector must stay
  // alive and unchanged as long as the markup is used. The reference returned holds until a new
  // form is added, which may move the entries.
  const std::vector<std::string>& CellStarts(const std::vector<HtmlColumn>& columns) const {
    for (const auto& [form, starts] : cell_starts_)
      if (form == &columns) return starts;
    std::vector<std::string> starts;
    for (const HtmlColumn& c : columns) starts.push_back(c.numeric ? "<td class=\"num\">" : "<td>");
    cell_starts_.emplace_back(&columns, std::move(starts));
    return cell_starts_.back().second;
  }
  // Filled from const methods, so one markup object serves one thread at a time.
  mutable std::vector<std::pair<const std::vector<HtmlColumn>*, std::vector<std::string>>> cell_starts_;
};

}  // namespace

std::unique_ptr<SiteMarkup> MakeHtmlMarkup() { return std::make_unique<HtmlMarkup>(); }
