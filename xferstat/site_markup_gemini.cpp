// The gemini form of the site's pages: gemtext, a line per paragraph, link
// or row. A row that links somewhere is a link line, any other a list item.
// No line of text can pass for a link, heading, list item, quote or the
// start of preformatted text: such a line starts with a blank.

#include "xferstat/column_text.h"
#include "xferstat/host_text.h"
#include "xferstat/html_numbers.h"
#include "xferstat/shown_name.h"
#include "xferstat/site_markup.h"
#include "xferstat/site_names.h"

namespace {

void AppendTextLine(std::string& out, const std::string& line) {
  const std::string text = OneLineText(line);
  if (text.starts_with("=>") || text.starts_with("#") || text.starts_with("*") || text.starts_with(">") ||
      text.starts_with("```"))
    out += ' ';
  out += text;
  out += '\n';
}

void AppendLinkLine(std::string& out, const std::string& href, const std::string& text) {
  out += "=> ";
  out += href;
  out += ' ';
  out += OneLineText(text);
  out += '\n';
}

class GemtextMarkup : public SiteMarkup {
 public:
  std::string PagePath(const std::string& dir, const std::string& stem, int64_t page) const override {
    return dir + PagedName(stem, page, ".gmi");
  }

  std::string PageStart(const PageHeading& heading) const override {
    std::string out = "# " + OneLineText(heading.title) + "\n\n";
    AppendTextLine(out, heading.query);
    if (!heading.made.empty()) AppendTextLine(out, "Made " + heading.made);
    if (!heading.totals.empty()) AppendTextLine(out, heading.totals);
    out += '\n';
    for (const auto& [href, text] : heading.links) AppendLinkLine(out, href, text);
    if (!heading.links.empty()) out += '\n';
    return out;
  }
  std::string PageEnd() const override { return ""; }

  void SectionStart(std::string& out, const std::string&, const std::string& heading,
                    const std::string& link) const override {
    out += "## " + OneLineText(heading) + "\n";
    if (!link.empty()) AppendLinkLine(out, link, heading);
    out += '\n';
  }
  void SectionEnd(std::string& out) const override { out += '\n'; }
  void Paragraph(std::string& out, const std::string&, const std::string& text) const override {
    AppendTextLine(out, text);
  }
  void Link(std::string& out, const std::string& href, const std::string& text) const override {
    AppendLinkLine(out, href, text);
  }
  void TableStart(std::string& out, const std::string& caption, const std::vector<HtmlColumn>&) const override {
    AppendTextLine(out, caption + ":");
  }
  // "* F.ZIP · 12 KB · Plain", "Rank 1 · BOB · Files 3 · 12 KB", or a link
  // line where a cell links; empty cells are left out.
  void TableRow(std::string& out, const std::vector<HtmlColumn>& columns,
                const std::vector<HtmlCell>& cells) const override {
    std::string link, text;
    for (size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
      if (!cells[i].link.empty() && link.empty()) link = cells[i].link;
      if (cells[i].text.empty()) continue;
      if (!text.empty()) text += " · ";
      // A bare number says nothing on a line of its own: it is named.
      if (columns[i].numeric && columns[i].heading != "Size") text += columns[i].heading + " ";
      text += cells[i].text;
    }
    if (!link.empty()) {
      AppendLinkLine(out, link, text);
    } else {
      out += "* ";
      out += OneLineText(text);
      out += '\n';
    }
  }
  // An entry's row as TableRow writes it, without the cells built first.
  void EntryRow(std::string& out, const std::vector<HtmlColumn>&, std::string_view name, uint64_t bytes,
                std::string_view uploader, const std::string& uploader_link, std::string_view description,
                const char*) const override {
    std::string& text = text_;
    text.clear();
    // A cell after the first behind " · "; an empty one is left out.
    const auto cell = [&text](const auto& append) {
      const size_t before = text.size();
      if (before > 0) text += kCellBetween;
      const size_t at = text.size();
      append();
      if (text.size() == at) text.resize(before);
    };
    cell([&] { AppendHostText(text, name); });
    cell([&] {
      char size[kFormattedNumberRoom];
      text.append(size, static_cast<size_t>(PutFormatSize(size, bytes) - size));
    });
    if (!uploader_link.empty()) cell([&] { AppendShownName(text, uploader); });
    cell([&] { AppendHostText(text, description); });
    for (char& c : text)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (!uploader_link.empty()) {
      out += "=> ";
      out += uploader_link;
      out += ' ';
    } else {
      out += "* ";
    }
    out += text;
    out += '\n';
  }
  void TableEnd(std::string& out) const override { out += '\n'; }
  void NextPage(std::string& out, const std::string& href, int64_t page) const override {
    AppendLinkLine(out, href, "Next page (" + std::to_string(page) + ")");
  }

 private:
  static constexpr std::string_view kCellBetween = " \xC2\xB7 ";  // " · "
  mutable std::string text_;  // an entry row's text, its room kept from row to row
};

}  // namespace

std::unique_ptr<SiteMarkup> MakeGemtextMarkup() { return std::make_unique<GemtextMarkup>(); }
