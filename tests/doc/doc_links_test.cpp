// The links of the README and of every page in doc/: each file a link names
// is there (pages and pictures move), and each #anchor names a heading of
// the page it points into, as the heading's anchor is made on the web.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace {

const std::filesystem::path kSourceDir = XFERBY_SOURCE_DIR;

// The lines of a page outside its fenced code blocks.
std::vector<std::string> ProseLines(const std::string& page) {
  std::vector<std::string> lines;
  std::istringstream in(page);
  bool in_code = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      in_code = !in_code;
      continue;
    }
    if (!in_code) lines.push_back(line);
  }
  return lines;
}

// A heading's anchor: lower case, blanks as hyphens, every other character
// but letters, digits, '-' and '_' dropped; a repeated one gets -1, -2...
std::set<std::string> Anchors(const std::string& page) {
  std::set<std::string> anchors;
  for (const std::string& line : ProseLines(page)) {
    size_t hashes = line.find_first_not_of('#');
    if (hashes == 0 || hashes == std::string::npos || line[hashes] != ' ') continue;
    std::string anchor;
    for (unsigned char c : line.substr(hashes + 1)) {
      if (c == ' ') anchor += '-';
      else if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) anchor += static_cast<char>(std::tolower(c));
    }
    std::string unique = anchor;
    for (int n = 1; anchors.contains(unique); ++n) unique = anchor + "-" + std::to_string(n);
    anchors.insert(unique);
  }
  return anchors;
}

struct Link {
  std::string file;    // "" for an anchor in the same page
  std::string anchor;  // "" for none
};

// The page's links to files of the tree and to anchors: `[text](target)`
// and `![alt](target)`, not those to the web or in code.
std::vector<Link> LocalLinks(const std::string& page) {
  std::vector<Link> links;
  static const std::regex link(R"(\]\(([^)\s]+)\))");
  for (const std::string& line : ProseLines(page)) {
    // Inline code spans hold no links.
    std::string prose = std::regex_replace(line, std::regex("`[^`]*`"), "");
    for (auto it = std::sregex_iterator(prose.begin(), prose.end(), link); it != std::sregex_iterator(); ++it) {
      std::string target = (*it)[1].str();
      if (target.find("://") != std::string::npos || target.starts_with("mailto:")) continue;
      size_t hash = target.find('#');
      links.push_back({target.substr(0, hash), hash == std::string::npos ? "" : target.substr(hash + 1)});
    }
  }
  return links;
}

std::vector<std::filesystem::path> Pages() {
  std::vector<std::filesystem::path> pages = {kSourceDir / "README.md"};
  for (const auto& entry : std::filesystem::directory_iterator(kSourceDir / "doc"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  return pages;
}

TEST(DocumentLinks, EveryLinkedFileAndAnchorIsThere) {
  std::vector<std::filesystem::path> pages = Pages();
  ASSERT_GT(pages.size(), 1u);
  for (const std::filesystem::path& page : pages) {
    const std::string text = ReadHostFile(page.string());
    for (const Link& link : LocalLinks(text)) {
      std::filesystem::path target = link.file.empty() ? page : page.parent_path() / link.file;
      const std::string shown = page.filename().string() + ": (" + link.file +
                                (link.anchor.empty() ? "" : "#" + link.anchor) + ")";
      if (!std::filesystem::exists(target)) {
        ADD_FAILURE() << shown << " names no file";
        continue;
      }
      if (!link.anchor.empty() && target.extension() == ".md") {
        EXPECT_TRUE(Anchors(ReadHostFile(target.string())).contains(link.anchor)) << shown << " names no heading";
      }
    }
  }
}

TEST(DocumentLinks, ReadersOnAKnownPage) {
  const std::string page =
      "# Guide\n## Writing a file (`-o`)\n## xferby: the dialog\n## Guide\n"
      "```\n# not a heading\n[not](a-link.md)\n```\n"
      "See [one](doc/one.md#part), [two](#guide-1), ![pic](images/p.png), [web](https://example.org/x) "
      "and `[code](no.md)`.\n";
  EXPECT_EQ(Anchors(page), (std::set<std::string>{"guide", "writing-a-file--o", "xferby-the-dialog", "guide-1"}));
  std::vector<Link> links = LocalLinks(page);
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].file, "doc/one.md");
  EXPECT_EQ(links[0].anchor, "part");
  EXPECT_EQ(links[1].file, "");
  EXPECT_EQ(links[1].anchor, "guide-1");
  EXPECT_EQ(links[2].file, "images/p.png");
}

}  // namespace
