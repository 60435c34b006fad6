/*
 * Builds tables as text appended to one string: AppendTableStart opens the wrapper, table and
 * body, AppendTableRow adds rows, and AppendTableEnd closes all three, so they must be called in
 * that order. The same columns have to be given for the start and the rows, since headings and
 * cells are matched by position. The cell makers only fill in an HtmlCell; escaping happens when
 * the row is written.
 */
#include "xferstat/html_table.h"

#include "xferstat/html_escape.h"
#include "xferstat/html_numbers.h"

HtmlCell TextCell(std::string text) { return HtmlCell{std::move(text), "", ""}; }

HtmlCell NumberCell(uint64_t value) { return HtmlCell{WithThousands(value), "", ""}; }

HtmlCell SizeCell(uint64_t bytes) { return HtmlCell{FormatSize(bytes), std::to_string(bytes), ""}; }

HtmlCell PathCell(std::string text) { return HtmlCell{std::move(text), "", "path", true}; }

namespace {

// A path escaped, with a break opportunity (<wbr>) after each separator, so
// that a narrow column breaks it between names and never inside one.
void AppendEscapedPath(std::string& out, const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '\\' && path[i] != '/') continue;
    AppendEscapedHtml(out, std::string_view(path).substr(start, i + 1 - start));
    // No break is offered after a separator that ends the path.
    if (i + 1 < path.size()) out += "<wbr>";
    start = i + 1;
  }
  AppendEscapedHtml(out, std::string_view(path).substr(start));
}

}  // namespace

void AppendTableStart(std::string& out, const std::string& caption,
                      const std::vector<HtmlColumn>& columns, std::string_view css_class) {
  out += "<div class=\"table-wrap\">\n<table class=\"cards";
  if (!css_class.empty()) {
    out += ' ';
    AppendEscapedHtml(out, css_class);
  }
  out += "\">\n<caption>";
  AppendEscapedHtml(out, caption);
  out += "</caption>\n<thead><tr>";
  for (const HtmlColumn& column : columns) {
    out += column.numeric ? "<th scope=\"col\" class=\"num\">" : "<th scope=\"col\">";
    AppendEscapedHtml(out, column.heading);
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
}

std::string CellStart(const HtmlColumn& column, std::string_view css_class) {
  std::string css = column.numeric ? "num" : "";
  // A numeric column with class "path" gives "num path".
  if (!css_class.empty()) css += (css.empty() ? "" : " ") + std::string(css_class);
  std::string out = "<td";
  if (!css.empty()) {
    out += " class=\"";
    AppendEscapedHtml(out, css);
    out += "\"";
  }
  out += " data-label=\"";
  AppendEscapedHtml(out, column.heading);
  out += "\">";
  return out;
}

std::string CardLabelStyle(std::string_view css_class, const std::vector<HtmlColumn>& columns) {
  const std::string table = "table." + std::string(css_class);
  // In weight, :where() counts as nothing, which leaves one class and one element for an unbroken
  // cell, as for the sheet's td[data-label] rules. The sheet's "table.cards td" has one element
  // more and so still wins on a narrow screen.
  std::string unbroken, labels;
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string cell = " td:nth-child(" + std::to_string(i + 1) + ")";
    const std::string& heading = columns[i].heading;
    // As td[data-label="File"]... of the sheet, and no stronger: a card's
    // cell still breaks anywhere.
    if (heading == "File" || heading == "Name" || heading == "Uploader")
      unbroken += (unbroken.empty() ? ":where(" : ",:where(") + table + ")" + cell;
    // Two classes against the one in the sheet's "table.cards td::before", so this text replaces
    // the missing attribute's.
    labels += table + cell + "::before{content:\"" + heading + "\"}\n";
  }
  std::string css;
  if (!unbroken.empty()) css += unbroken + "{overflow-wrap:normal}\n";
  return css + "@media (max-width:40em){\n" + labels + "}\n";
}

void AppendSizeContent(std::string& out, uint64_t bytes) {
  out += "<data value=\"";
  out += std::to_string(bytes);
  out += "\">";
  AppendEscapedHtml(out, FormatSize(bytes));
  out += "</data>";
}

void AppendTableRow(std::string& out, const std::vector<HtmlColumn>& columns,
                    const std::vector<HtmlCell>& cells) {
  out += "<tr>";
  for (size_t i = 0; i < columns.size(); ++i) {
    const HtmlCell empty;
    // A short row is filled up with empty cells; cells beyond the columns are dropped.
    const HtmlCell& cell = i < cells.size() ? cells[i] : empty;
    out += CellStart(columns[i], cell.css_class);
    if (!cell.link.empty()) {
      out += "<a href=\"";
      AppendEscapedHtml(out, cell.link);
      out += "\">";
    }
    // A machine value goes before `path`: a cell with both gets no break opportunities.
    if (!cell.machine_value.empty()) {
      out += "<data value=\"";
      AppendEscapedHtml(out, cell.machine_value);
      out += "\">";
      AppendEscapedHtml(out, cell.text);
      out += "</data>";
    } else if (cell.path) {
      AppendEscapedPath(out, cell.text);
    } else {
      AppendEscapedHtml(out, cell.text);
    }
    if (!cell.link.empty()) out += "</a>";
    out += "</td>";
  }
  out += "</tr>\n";
}

void AppendTableEnd(std::string& out) { out += "</tbody>\n</table>\n</div>\n"; }
