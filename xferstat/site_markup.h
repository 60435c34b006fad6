#pragma once
// The forms a site's pages are written in: html, gemtext, and for gopher
// plain text pages with a menu (gophermap) in each directory. The site's
// builder says what a page holds (a heading, sections, paragraphs, links,
// tables) and each form writes that its own way. Texts are UTF-8 (host text
// already decoded to its glyphs); a link is relative to the page it is on.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xferstat/html_page.h"
#include "xferstat/html_table.h"
#include "xferstat/svg_bar_chart.h"

class SiteMarkup {
 public:
  virtual ~SiteMarkup() = default;

  // The file of page `page` (1, 2...) of `stem` in `dir` ("", "area/"...).
  virtual std::string PagePath(const std::string& dir, const std::string& stem, int64_t page) const = 0;
  // The link from a page in `from_dir` to the file `path` of the site.
  virtual std::string LinkTo(const std::string& from_dir, const std::string& path) const;
  // Whether a page can link to the next one; where it cannot (a text file),
  // the menus link every page.
  virtual bool LinksPages() const { return true; }

  virtual std::string PageStart(const PageHeading& heading) const = 0;
  virtual std::string PageEnd() const = 0;
  // A section of the page, headed `heading` (a link where `link` is not "").
  virtual void SectionStart(std::string& out, const std::string& css_class, const std::string& heading,
                            const std::string& link) const = 0;
  virtual void SectionEnd(std::string& out) const { (void)out; }
  virtual void Paragraph(std::string& out, const std::string& css_class, const std::string& text) const = 0;
  virtual void Link(std::string& out, const std::string& href, const std::string& text) const = 0;
  // Links as a list: (href, text) each.
  virtual void LinkList(std::string& out, const std::string& css_class,
                        const std::vector<std::pair<std::string, std::string>>& links) const;
  // Charts, each with the line of text for the bars it leaves out; only a
  // form that draws them writes anything (the tables beside them hold the
  // same figures).
  virtual void Charts(std::string& out, const std::vector<std::pair<BarChart, std::string>>& charts) const {
    (void)out, (void)charts;
  }
  virtual void TableStart(std::string& out, const std::string& caption,
                          const std::vector<HtmlColumn>& columns) const = 0;
  virtual void TableRow(std::string& out, const std::vector<HtmlColumn>& columns,
                        const std::vector<HtmlCell>& cells) const = 0;
  virtual void TableEnd(std::string& out) const = 0;
  // A table whose rows are EntryRow's; `css_class` names its form, which
  // the stylesheet may label the columns of (see CardLabelStyle).
  virtual void EntryTableStart(std::string& out, const std::string& caption, const std::vector<HtmlColumn>& columns,
                               const char* css_class) const {
    (void)css_class;
    TableStart(out, caption, columns);
  }
  // A row of a listing's entry, from the record's fields (code page 437):
  // name, size, the uploader linked to `uploader_link` (no uploader cell
  // where `uploader_link` is ""; a link the site made, of '/', '.', '-',
  // letters and digits only), description, in `columns`. The bytes after
  // each field, up to `readable_end`, may be read (and are not used).
  virtual void EntryRow(std::string& out, const std::vector<HtmlColumn>& columns, std::string_view name,
                        uint64_t bytes, std::string_view uploader, const std::string& uploader_link,
                        std::string_view description, const char* readable_end) const;
  // The end of a page that goes on at `href` (page `page`).
  virtual void NextPage(std::string& out, const std::string& href, int64_t page) const = 0;
};

// The markups of a form: `page` for the pages of areas, uploaders and
// duplicates, `menu` for the index and the lists (the same but in gopher).
struct SiteForm {
  std::unique_ptr<SiteMarkup> page;
  std::unique_ptr<SiteMarkup> menu;  // null: `page` serves
  const SiteMarkup& Menu() const { return menu ? *menu : *page; }
  // The index and the lists of every uploader and every area: (dir, stem).
  std::string index_dir, index_stem = "index";
  std::string uploaders_dir, uploaders_stem = "uploaders";
  std::string areas_dir, areas_stem = "areas";
  bool lists_paged = true;          // false: each list is one menu
  bool stylesheet = false;          // the html form's style.css
  bool directory_menus = false;     // a menu in every directory (gopher's data/)
};

// `text` with every tab and line end as a blank, for a form whose lines
// mean something (only the program's own text can hold one: host text
// arrives as glyphs).
std::string OneLineText(const std::string& text);

// "html", "gemini" or "gopher"; an empty form for any other name.
SiteForm MakeSiteForm(const std::string& name);
