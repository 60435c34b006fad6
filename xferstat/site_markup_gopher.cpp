// The gopher form of the site: pages as plain UTF-8 text files, and a
// gophermap in each directory as the menu a client follows. Selectors are
// relative (the server puts the directory, its host and port in front), so
// the site can be served from any directory. Every line of a menu starts
// with the item type written here, never with host text, and no text holds
// a tab or a line end, so a menu line cannot be taken for another or for
// a command of the server.

#include <algorithm>

#include "xferstat/column_text.h"
#include "xferstat/host_text.h"
#include "xferstat/html_numbers.h"
#include "xferstat/shown_name.h"
#include "xferstat/site_markup.h"
#include "xferstat/site_names.h"

namespace {

// Characters, not bytes, of UTF-8 text.
size_t Characters(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The width a text page gives a column: what its cells usually need.
size_t ColumnWidth(const HtmlColumn& column) {
  static const std::pair<const char*, size_t> kWidths[] = {
      {"File", 12}, {"Name", 12}, {"Uploader", 24}, {"Title", 28}, {"Status", 10}, {"Size", 9}};
  for (const auto& [heading, width] : kWidths)
    if (column.heading == heading) return width;
  return std::max<size_t>(column.heading.size(), column.numeric ? 7 : 0);
}

// A line of cells, each padded to its column's width (numbers on the
// right), the last one as it is.
std::string CellsLine(const std::vector<HtmlColumn>& columns, const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
    const std::string text = OneLineText(cells[i]);
    const size_t width = ColumnWidth(columns[i]), used = Characters(text);
    const std::string pad(width > used ? width - used : 0, ' ');
    if (i > 0) line += "  ";
    if (i + 1 == columns.size() && !columns[i].numeric) {
      line += text;
    } else {
      line += columns[i].numeric ? pad + text : text + pad;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string GopherPagePath(const std::string& dir, const std::string& stem, int64_t page) {
  return stem == "gophermap" ? dir + stem : dir + PagedName(stem, page, ".txt");
}

class GopherTextMarkup : public SiteMarkup {
 public:
  std::string PagePath(const std::string& dir, const std::string& stem, int64_t page) const override {
    return GopherPagePath(dir, stem, page);
  }
  bool LinksPages() const override { return false; }

  std::string PageStart(const PageHeading& heading) const override {
    const std::string title = OneLineText(heading.title);
    std::string out = title + "\n" + std::string(Characters(title), '=') + "\n\n" + OneLineText(heading.query) + "\n";
    if (!heading.made.empty()) out += "Made " + OneLineText(heading.made) + "\n";
    if (!heading.totals.empty()) out += OneLineText(heading.totals) + "\n";
    return out + "\n";
  }
  std::string PageEnd() const override { return ""; }

  void SectionStart(std::string& out, const std::string&, const std::string& heading,
                    const std::string&) const override {
    const std::string line = OneLineText(heading);
    out += line + "\n" + std::string(Characters(line), '-') + "\n";
  }
  void SectionEnd(std::string& out) const override { out += '\n'; }
  void Paragraph(std::string& out, const std::string&, const std::string& text) const override {
    out += OneLineText(text) + "\n";
  }
  void Link(std::string&, const std::string&, const std::string&) const override {}
  void TableStart(std::string& out, const std::string& caption,
                  const std::vector<HtmlColumn>& columns) const override {
    std::vector<std::string> headings, rules;
    for (const HtmlColumn& c : columns) {
      headings.push_back(c.heading);
      rules.push_back(std::string(std::max(ColumnWidth(c), c.heading.size()), '-'));
    }
    out += OneLineText(caption) + "\n\n" + CellsLine(columns, headings) + "\n" + CellsLine(columns, rules) + "\n";
  }
  void TableRow(std::string& out, const std::vector<HtmlColumn>& columns,
                const std::vector<HtmlCell>& cells) const override {
    std::vector<std::string> texts;
    for (const HtmlCell& c : cells) texts.push_back(c.text);
    out += CellsLine(columns, texts) + "\n";
  }
  // An entry's row as TableRow writes it, without the cells built first.
  void EntryRow(std::string& out, const std::vector<HtmlColumn>& columns, std::string_view name, uint64_t bytes,
                std::string_view uploader, const std::string& uploader_link, std::string_view description,
                const char*) const override {
    std::string& line = line_;
    line.clear();
    const std::vector<size_t>& widths = Widths(columns);
    size_t column = 0;
    // Each cell padded to its column's width as CellsLine pads it.
    const auto cell = [&](const auto& append) {
      if (column >= columns.size()) return;
      const HtmlColumn& c = columns[column];
      if (column > 0) line += "  ";
      const size_t at = line.size();
      append();
      for (size_t i = at; i < line.size(); ++i)
        if (line[i] == '\t' || line[i] == '\n' || line[i] == '\r') line[i] = ' ';
      const size_t width = widths[column];
      const size_t used = static_cast<size_t>(std::count_if(line.begin() + static_cast<std::ptrdiff_t>(at), line.end(),
                                                            [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
      const size_t pad = width > used ? width - used : 0;
      if (c.numeric)
        line.insert(at, pad, ' ');
      else if (column + 1 < columns.size())
        line.append(pad, ' ');
      ++column;
    };
    cell([&] { AppendHostText(line, name); });
    cell([&] {
      char size[kFormattedNumberRoom];
      line.append(size, static_cast<size_t>(PutFormatSize(size, bytes) - size));
    });
    if (!uploader_link.empty()) cell([&] { AppendShownName(line, uploader); });
    cell([&] { AppendHostText(line, description); });
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  void TableEnd(std::string& out) const override { out += '\n'; }
  void NextPage(std::string& out, const std::string& href, int64_t page) const override {
    out += "Continued on page " + std::to_string(page) + ": " + href + "\n";
  }

 private:
  // ColumnWidth of each of `columns`, found once per table form.
  const std::vector<size_t>& Widths(const std::vector<HtmlColumn>& columns) const {
    for (const auto& [form, widths] : widths_)
      if (form == &columns) return widths;
    std::vector<size_t> widths;
    for (const HtmlColumn& c : columns) widths.push_back(ColumnWidth(c));
    widths_.emplace_back(&columns, std::move(widths));
    return widths_.back().second;
  }
  mutable std::string line_;  // an entry row's line, its room kept from row to row
  mutable std::vector<std::pair<const std::vector<HtmlColumn>*, std::vector<size_t>>> widths_;
};

// An information line of a menu and a link of one.
void AppendInfo(std::string& out, const std::string& text) {
  out += 'i';
  out += OneLineText(text);
  out += "\tfake\t(NULL)\t0\n";
}

void AppendItem(std::string& out, const std::string& selector, const std::string& text) {
  out += !selector.empty() && selector.back() == '/' ? '1' : '0';
  out += OneLineText(text);
  out += '\t';
  out += selector;
  out += '\n';
}

class GopherMenuMarkup : public SiteMarkup {
 public:
  std::string PagePath(const std::string& dir, const std::string& stem, int64_t page) const override {
    return GopherPagePath(dir, stem, page);
  }
  // A menu is linked as its directory ("uploader/").
  std::string LinkTo(const std::string& from_dir, const std::string& path) const override {
    std::string link = SiteMarkup::LinkTo(from_dir, path);
    if (link == "gophermap" || link.ends_with("/gophermap")) link.resize(link.size() - 9);
    return link;
  }
  bool LinksPages() const override { return false; }

  std::string PageStart(const PageHeading& heading) const override {
    std::string out;
    AppendInfo(out, heading.title);
    AppendInfo(out, "");
    AppendInfo(out, heading.query);
    if (!heading.made.empty()) AppendInfo(out, "Made " + heading.made);
    if (!heading.totals.empty()) AppendInfo(out, heading.totals);
    AppendInfo(out, "");
    return out;
  }
  std::string PageEnd() const override { return ""; }

  void SectionStart(std::string& out, const std::string&, const std::string& heading,
                    const std::string& link) const override {
    if (link.empty())
      AppendInfo(out, heading);
    else
      AppendItem(out, link, heading);
  }
  void SectionEnd(std::string& out) const override { AppendInfo(out, ""); }
  void Paragraph(std::string& out, const std::string&, const std::string& text) const override {
    AppendInfo(out, text);
  }
  void Link(std::string& out, const std::string& href, const std::string& text) const override {
    AppendItem(out, href, text);
  }
  void TableStart(std::string& out, const std::string& caption,
                  const std::vector<HtmlColumn>& columns) const override {
    AppendInfo(out, caption);
    std::vector<std::string> headings;
    for (const HtmlColumn& c : columns) headings.push_back(c.heading);
    AppendInfo(out, CellsLine(columns, headings));
  }
  // A row that links somewhere is an item of the menu, any other a line of text.
  void TableRow(std::string& out, const std::vector<HtmlColumn>& columns,
                const std::vector<HtmlCell>& cells) const override {
    std::vector<std::string> texts;
    std::string link;
    for (const HtmlCell& c : cells) {
      texts.push_back(c.text);
      if (link.empty()) link = c.link;
    }
    if (link.empty())
      AppendInfo(out, CellsLine(columns, texts));
    else
      AppendItem(out, link, CellsLine(columns, texts));
  }
  void TableEnd(std::string& out) const override { AppendInfo(out, ""); }
  void NextPage(std::string& out, const std::string& href, int64_t page) const override {
    AppendItem(out, href, "Next page (" + std::to_string(page) + ")");
  }
};

}  // namespace

std::unique_ptr<SiteMarkup> MakeGopherTextMarkup() { return std::make_unique<GopherTextMarkup>(); }
std::unique_ptr<SiteMarkup> MakeGopherMenuMarkup() { return std::make_unique<GopherMenuMarkup>(); }
