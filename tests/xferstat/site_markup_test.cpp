// The text forms write an entry's row straight from the record: the same
// line their table row gives for the entry's cells, for names and texts
// that are empty, end in blanks, or hold glyphs and control bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xferstat/host_text.h"
#include "xferstat/shown_name.h"
#include "xferstat/site_markup.h"

namespace {

// Name, uploader and description hold raw host bytes, not yet converted for display; link is a
// finished relative path to the uploader's page.
struct Entry {
  std::string name;
  uint64_t bytes;
  std::string uploader, link, description;
};

TEST(SiteMarkupEntryRow, IsTheTableRowOfTheEntrysCellsInEachTextForm) {
  const std::vector<HtmlColumn> with_uploader = {
      {"File", false}, {"Size", true}, {"Uploader", false}, {"Description", false}};
  const std::vector<HtmlColumn> without_uploader = {{"File", false}, {"Size", true}, {"Description", false}};
  // Sizes run from 0 through 999 and 1536 to 123456789, and the last row has a 39-byte uploader
  // and an 81-byte description, so size text and long fields are compared too.
  const std::vector<Entry> entries = {
      {"F.ZIP", 1536, "ANN LEE", "../uploader/ann-lee-1.gmi", "Plain"},
      {"", 0, "", "../uploader/x.gmi", ""},
      {"G.ZIP", 123456789, "ANN LEE  ", "../uploader/ann-lee-2.gmi", "two blanks after the name"},
      {"\x01\xB0\xDB.TXT", 999, "\xFFGLYPHS\x7F", "../uploader/g.gmi", "\t\r\ncontrol bytes \xCD\xCD"},
      {"LONGNAME.ZIP", 5, "WWWWWWWWWWMMMMMMMMMM THE LONGEST HANDLE", "../uploader/w.gmi", std::string(81, '\xCD')},
  };
  for (const char* form_name : {"gemini", "gopher"}) {
    const SiteForm form = MakeSiteForm(form_name);
    const SiteMarkup& markup = *form.page;
    for (const bool uploader : {true, false})
      for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(form_name) + (uploader ? " with uploader: " : ": ") + e.name);
        const std::vector<HtmlColumn>& columns = uploader ? with_uploader : without_uploader;
        // Cells must follow the order of the column list, so the uploader cell goes in between
        // size and description, and only when its column is there.
        std::vector<HtmlCell> cells{TextCell(HostText(e.name)), SizeCell(e.bytes)};
        if (uploader) {
          cells.push_back(TextCell(ShownName(e.uploader)));
          cells.back().link = e.link;
        }
        cells.push_back(TextCell(HostText(e.description)));
        std::string want = "before\n", got = "before\n";
        markup.TableRow(want, columns, cells);
        const std::string record = e.name + e.uploader + e.description;
        // Without the column, uploader and link are both empty. The second entry has an empty
        // uploader but keeps its link and its column, so an empty name alone does not mean that
        // the column is absent.
        markup.EntryRow(got, columns, e.name, e.bytes, uploader ? e.uploader : "", uploader ? e.link : "",
                        e.description, record.data() + record.size());
        EXPECT_EQ(got, want);
      }
  }
}

}  // namespace
