/*
 * Shared defaults for the site's page forms, and the choice of a form by name. LinkList and
 * EntryRow reduce their input to the virtual Link and TableRow, so a form that writes those two
 * gets both. MakeSiteForm hands the caller a SiteForm that owns its markups.
 */
#include "xferstat/site_markup.h"

#include "xferstat/host_text.h"
#include "xferstat/shown_name.h"

std::string SiteMarkup::LinkTo(const std::string& from_dir, const std::string& path) const {
  // Directories end in '/': from "area/", "area/x" becomes "x".
  if (!from_dir.empty() && path.starts_with(from_dir)) return path.substr(from_dir.size());
  std::string link;
  // One "../" per level climbs to the root: from "area/", "uploader/x" becomes "../uploader/x".
  for (char c : from_dir)
    if (c == '/') link += "../";
  return link + path;
}

void SiteMarkup::LinkList(std::string& out, const std::string&,
                          const std::vector<std::pair<std::string, std::string>>& links) const {
  for (const auto& [href, text] : links) Link(out, href, text);
}

std::string OneLineText(const std::string& text) {
  std::string line = text;
  for (char& c : line)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return line;
}

void SiteMarkup::EntryRow(std::string& out, const std::vector<HtmlColumn>& columns, std::string_view name,
                          uint64_t bytes, std::string_view uploader, const std::string& uploader_link,
                          std::string_view description, const char*) const {
  std::vector<HtmlCell> cells{TextCell(HostText(name)), SizeCell(bytes)};
  // Gemtext's TableRow pairs cells with columns by index, so `columns` must lack the uploader too
  // when this cell is skipped.
  if (!uploader_link.empty()) {
    cells.push_back(TextCell(ShownName(uploader)));
    cells.back().link = uploader_link;
  }
  cells.push_back(TextCell(HostText(description)));
  TableRow(out, columns, cells);
}

std::unique_ptr<SiteMarkup> MakeHtmlMarkup();
std::unique_ptr<SiteMarkup> MakeGemtextMarkup();
std::unique_ptr<SiteMarkup> MakeGopherTextMarkup();
std::unique_ptr<SiteMarkup> MakeGopherMenuMarkup();

SiteForm MakeSiteForm(const std::string& name) {
  SiteForm form;
  if (name == "html") {
    form.page = MakeHtmlMarkup();
    form.stylesheet = true;
  } else if (name == "gemini") {
    form.page = MakeGemtextMarkup();
  } else if (name == "gopher") {
    // Menus are what a gopher client follows: the root's is the index, each
    // list is the menu of its own directory, and the pages are text.
    form.page = MakeGopherTextMarkup();
    form.menu = MakeGopherMenuMarkup();
    form.index_stem = "gophermap";
    form.uploaders_dir = "uploader/";
    form.uploaders_stem = "gophermap";
    form.areas_dir = "area/";
    form.areas_stem = "gophermap";
    form.lists_paged = false;
    form.directory_menus = true;
  }
  // An unknown name leaves `page` null; test it before calling Menu(), which dereferences it when
  // `menu` is null.
  return form;
}
