#pragma once
// Tables of the web page. Every cell is plain text, escaped here; sizes are
// shown in KB/MB/GB with their exact byte count kept in a <data> element.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HtmlColumn {
  std::string heading;
  bool numeric = false;  // right-aligned, never wrapped
};

struct HtmlCell {
  std::string text;           // UTF-8, shown as it is
  std::string machine_value;  // non-empty: wrapped as <data value="...">
  std::string css_class;      // extra class of the cell ("" = none)
  bool path = false;          // a line may break after a '\' or '/', nowhere else
  std::string link = "";      // non-empty: the text links there (a relative URL)
};

HtmlCell TextCell(std::string text);
HtmlCell NumberCell(uint64_t value);  // with thousands separators
HtmlCell SizeCell(uint64_t bytes);    // "1.5 MB", exact bytes as its data value
HtmlCell PathCell(std::string text);  // a DOS path, broken only between its components

// <table class="cards"> with a caption, a header row and an open <tbody>.
// On a narrow screen each row becomes a card whose cells carry their column's
// heading.
// `css_class`, when given, is added to the table's.
void AppendTableStart(std::string& out, const std::string& caption,
                      const std::vector<HtmlColumn>& columns, std::string_view css_class = "");
// One <tr>; `cells` holds one cell per column.
void AppendTableRow(std::string& out, const std::vector<HtmlColumn>& columns,
                    const std::vector<HtmlCell>& cells);
void AppendTableEnd(std::string& out);
// What a row of AppendTableRow is made of, for a writer that fills its
// cells itself: a cell's start tag (`css_class` added to the column's).
std::string CellStart(const HtmlColumn& column, std::string_view css_class = "");
// The rules that label the cells of a card table of class `css_class`
// whose cells carry no data-label: on a narrow screen each cell is headed
// by its column's heading as data-label would, and names are kept whole as
// the stylesheet keeps them in a labelled cell. Headings hold no quote.
std::string CardLabelStyle(std::string_view css_class, const std::vector<HtmlColumn>& columns);
// A size cell's content: "<data value="bytes">1.5 MB</data>".
void AppendSizeContent(std::string& out, uint64_t bytes);
