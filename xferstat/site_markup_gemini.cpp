// The gemini form of the site's pages: gemtext, a line per paragraph, link
// or row. A row that links somewhere is a link line, any other a list item.
// No line of text can pass for a link, heading, list item, quote or the
// start of preformatted text: such a line starts with a blank.

#include "xferstat/html_numbers.h"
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
  void TableEnd(std::string& out) const override { out += '\n'; }
  void NextPage(std::string& out, const std::string& href, int64_t page) const override {
    AppendLinkLine(out, href, "Next page (" + std::to_string(page) + ")");
  }
};

}  // namespace

std::unique_ptr<SiteMarkup> MakeGemtextMarkup() { return std::make_unique<GemtextMarkup>(); }
