// xferstat --site: the tree it writes (every link resolves, every page is
// reached, each uploader's and area's rows are the data file's), the names
// made from host text, and the publishing (one exchange, unchanged files
// keep their times, a failed run leaves the old site, links followed only
// where they should be).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dos/file_system.h"
#include "tests/support/full_file_system.h"
#include "tests/support/process_runner.h"
#include "tests/xferstat/xferstat_host.h"
#include "xferstat/command_line.h"
#include "xferstat/run.h"
#include "xferstat/site_names.h"

namespace fs = std::filesystem;

namespace {

// The small host and one more area whose uploaders are hostile to file
// names: two keys that differ by a trailing blank, one that differs by a
// byte only, and keys that would climb out of the site.
std::map<std::string, std::string> SiteHostFiles() {
  std::map<std::string, std::string> files = SmallHostFiles();
  files["C:\\BBS\\DATA\\FBOARDS.DAT"] += AreaListBytes({{"Names", "NAMES", "C:\\NAMES\\", 0x00, 2 << 1}});
  files["C:\\NAMES\\NAMES.DIR"] = ListingBytes({
      {"F.ZIP", "Plain", 1, "ANN LEE"},
      {"G.ZIP", "Blank after", 1, "ANN LEE "},
      {"H.ZIP", "Byte apart", 1, "ANN\xFFLEE"},
      {"I.ZIP", "Climbs", 1, "../../../etc/passwd"},
      {"J.ZIP", "Slashes", 1, "\\..\\x/y"},
      {"K.ZIP", "Empty name", 1, ""},
      {"L.ZIP", "Blank after, again", 1, "ann lee "},
  });
  return files;
}

// Runs xferstat --site `dir` -q `args` on the host in memory, with pages of
// `rows` rows and spool passes of `pass` rows.
int BuildSite(const std::map<std::string, std::string>& host, const std::string& dir,
              std::vector<std::string> args = {}, int64_t rows = 1000, size_t pass = 200000) {
  MemoryFileSystem memory;
  for (const auto& [name, bytes] : host) memory.AddFile(name, bytes);
  std::vector<const char*> argv{"xferstat", "--site", dir.c_str(), "-q"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back("C:\\BBS");
  Options options;
  std::string message;
  if (ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "", &options, &message) != CommandLineEnd::Run) {
    ADD_FAILURE() << message;
    return -1;
  }
  options.site_rows_per_page = rows;
  options.site_spool_rows_per_pass = pass;
  SetFileSystem(&memory);
  int code = RunXferstat(options);
  SetFileSystem(nullptr);
  return code;
}

// Every file of the tree, by its path inside it.
std::set<std::string> TreeFiles(const std::string& root) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
  return files;
}

std::vector<std::string> Links(const std::string& html) {
  std::vector<std::string> links;
  static const std::regex href("(?:href|src)=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it)
    links.push_back((*it)[1]);
  return links;
}

// The rows of a page's tables, each as its cells' text (markup removed).
std::vector<std::vector<std::string>> TableRows(const std::string& html) {
  std::vector<std::vector<std::string>> rows;
  size_t body = 0;
  while ((body = html.find("<tbody>", body)) != std::string::npos) {
    size_t end = html.find("</tbody>", body);
    std::string part = html.substr(body, end - body);
    static const std::regex row("<tr>(.*?)</tr>"), cell("<td[^>]*>(.*?)</td>"), tag("<[^>]*>");
    for (auto r = std::sregex_iterator(part.begin(), part.end(), row); r != std::sregex_iterator(); ++r) {
      std::vector<std::string> cells;
      const std::string inner = (*r)[1];
      for (auto c = std::sregex_iterator(inner.begin(), inner.end(), cell); c != std::sregex_iterator(); ++c)
        cells.push_back(std::regex_replace(std::string((*c)[1]), tag, ""));
      rows.push_back(cells);
    }
    body = end;
  }
  return rows;
}

// The pages of one stem in page order: stem.html, stem-2.html...
std::vector<std::string> PagesOf(const std::string& root, const std::string& stem) {
  std::vector<std::string> pages;
  for (int n = 1;; ++n) {
    const std::string path = root + "/" + stem + (n > 1 ? "-" + std::to_string(n) : "") + ".html";
    if (!fs::exists(path)) break;
    pages.push_back(path);
  }
  return pages;
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    lines.push_back(nlohmann::json::parse(text.substr(at, end - at)));
    at = end + 1;
  }
  return lines;
}

class Site : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = MakeTempDir();
    dir_ = parent_ + "/site";
  }
  std::string parent_, dir_;
};

// Pages of two rows and spool passes of three, so that areas and uploaders
// go on over several pages and the uploader pages are read back in passes.
TEST_F(Site, EveryLinkResolvesAndEveryPageIsReached) {
  ASSERT_EQ(BuildSite(SiteHostFiles(), dir_, {}, 2, 3), 0);
  const std::set<std::string> files = TreeFiles(dir_);
  for (const char* expected : {"index.html", "style.css", "dupes.html", "uploaders.html", "areas.html",
                               "data/files.csv", "data/files.jsonl", "data/top.json", "data/areas.json",
                               "area/0-0.html", "area/0-0-2.html", "area/2-0-4.html"})
    EXPECT_TRUE(files.count(expected)) << expected;
  EXPECT_FALSE(files.count("area/0-1.html")) << "a skipped area has no page";

  std::set<std::string> reached{"index.html"};
  std::vector<std::string> queue{"index.html"};
  while (!queue.empty()) {
    const std::string page = queue.back();
    queue.pop_back();
    SCOPED_TRACE(page);
    for (const std::string& link : Links(ReadHostFile(dir_ + "/" + page))) {
      EXPECT_EQ(link.find(':'), std::string::npos) << "a link out of the site: " << link;
      EXPECT_NE(link.front(), '/') << link;
      const fs::path target = (fs::path(page).parent_path() / link).lexically_normal();
      const std::string inside = target.string();
      ASSERT_FALSE(inside.starts_with("..")) << link;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ + "/" + inside))) << "no file for " << link;
      if (reached.insert(inside).second && inside.ends_with(".html")) queue.push_back(inside);
    }
  }
  for (const std::string& f : files) EXPECT_TRUE(reached.count(f)) << "no link leads to " << f;
}

// Each uploader page, over its pages, holds that key's files in walk order,
// and each area page its area's: as the jsonl data file of the same run.
TEST_F(Site, UploaderAndAreaPagesHoldTheDataFilesRows) {
  ASSERT_EQ(BuildSite(SiteHostFiles(), dir_, {}, 2, 3), 0);
  std::map<std::string, std::vector<std::string>> by_key, by_area;
  for (const nlohmann::json& line : JsonLines(ReadHostFile(dir_ + "/data/files.jsonl"))) {
    if (line["type"] != "file") continue;
    std::string key = line["uploader"];
    for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    by_key[key].push_back(line["name"]);
    by_area[std::to_string(line["group"].get<int>()) + "-" + std::to_string(line["number"].get<int>())].push_back(
        line["name"]);
  }
  ASSERT_EQ(by_key.size(), 9u);  // JOHN DOE, JANE, BOB and the seven of Names less one ("ann lee " twice)
  std::set<std::string> stems;
  for (const std::string& page : TreeFiles(dir_ + "/uploader")) {
    static const std::regex stem_form("([a-z0-9-]+)\\.html");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(page, m, stem_form)) << page;
    if (!page.ends_with("-2.html") && !page.ends_with("-3.html")) stems.insert(m[1]);
  }
  ASSERT_EQ(stems.size(), by_key.size()) << "one page (and its further pages) per key";
  for (const auto& [key, names] : by_key) {
    SCOPED_TRACE(key);
    std::string stem = SafePageStem([&] {
      // The json's uploader is decoded; the stem is made from the host's bytes.
      std::string bytes;
      for (size_t i = 0; i < key.size(); ++i) {
        if (key.compare(i, 2, "\xC2\xA0") == 0) {  // code page 437's 0xFF glyph
          bytes += '\xFF';
          ++i;
        } else {
          bytes += key[i];
        }
      }
      return bytes;
    }());
    std::vector<std::string> shown;
    for (const std::string& page : PagesOf(dir_ + "/uploader", stem))
      for (const auto& row : TableRows(ReadHostFile(page))) shown.push_back(row.at(0));
    EXPECT_EQ(shown, names);
  }
  for (const auto& [area, names] : by_area) {
    SCOPED_TRACE(area);
    std::vector<std::string> shown;
    for (const std::string& page : PagesOf(dir_ + "/area", area))
      for (const auto& row : TableRows(ReadHostFile(page))) shown.push_back(row.at(0));
    EXPECT_EQ(shown, names);
  }
}

TEST(SitePageNames, AreSafeAsciiAndTellKeysApart) {
  const std::vector<std::string> keys = {"ANN LEE", "ANN LEE ", "ANN\xFFLEE", "../../../etc/passwd", "\\..\\x/y",
                                         "", std::string(49, '/'), std::string("A\0B", 3), std::string(49, 'W')};
  std::set<std::string> seen;
  for (const std::string& key : keys) {
    const std::string stem = SafePageStem(key);
    SCOPED_TRACE(stem);
    EXPECT_TRUE(std::regex_match(stem, std::regex("[a-z0-9][a-z0-9-]*-[0-9a-f]{10}"))) << stem;
    EXPECT_LE(stem.size(), 32u + 11u);
    EXPECT_TRUE(seen.insert(stem).second) << "two keys, one name";
  }
  EXPECT_EQ(SafePageStem("ANN LEE").substr(0, 8), "ann-lee-");
  // A stem already taken by another key gets a number of its own.
  PageStems stems;
  const std::string first = stems.For("ANN LEE");
  EXPECT_EQ(stems.For("ANN LEE"), first);
  EXPECT_NE(stems.For("ANN LEE "), first);
}

// Every file's times as they are now, set back to a day in 2001 first.
std::map<std::string, int64_t> AgeAndReadTimes(const std::string& root) {
  std::map<std::string, int64_t> times;
  for (const std::string& f : TreeFiles(root)) {
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, (root + "/" + f).c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    times[f] = 1000000000;
  }
  return times;
}

int64_t ModifiedAt(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

TEST_F(Site, UnchangedFilesKeepTheirTimesAndChangedOnesDoNot) {
  std::map<std::string, std::string> host = SiteHostFiles();
  ASSERT_EQ(BuildSite(host, dir_), 0);
  AgeAndReadTimes(dir_);
  // One more file by BOB in Games: the Games page, BOB's page, the lists,
  // the data files and the index change; nothing else does.
  host["C:\\GAMES\\GAMES.DIR"] += ListingBytes({{"M.ZIP", "More", 1, "BOB"}});
  ASSERT_EQ(BuildSite(host, dir_), 0);
  const std::set<std::string> changed = {"area/1-0.html", "uploader/" + SafePageStem("BOB") + ".html",
                                         "index.html", "uploaders.html", "areas.html",
                                         "data/files.csv", "data/files.jsonl", "data/top.json", "data/areas.json"};
  for (const std::string& f : TreeFiles(dir_)) {
    SCOPED_TRACE(f);
    if (changed.count(f))
      EXPECT_NE(ModifiedAt(dir_ + "/" + f), 1000000000);
    else
      EXPECT_EQ(ModifiedAt(dir_ + "/" + f), 1000000000);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(parent_), fs::directory_iterator()), 1)
      << "something was left beside the site";
}

// The bytes of every file of a tree.
std::map<std::string, std::string> TreeBytes(const std::string& root) {
  std::map<std::string, std::string> bytes;
  for (const std::string& f : TreeFiles(root)) bytes[f] = ReadHostFile(root + "/" + f);
  return bytes;
}

TEST_F(Site, AFailedRunLeavesTheOldSiteAsItWas) {
  std::map<std::string, std::string> host = SiteHostFiles();
  ASSERT_EQ(BuildSite(host, dir_), 0);
  const auto before = TreeBytes(dir_);
  host.erase("C:\\BBS\\DATA\\FBOARDS.DAT");
  EXPECT_EQ(BuildSite(host, dir_), 2);
  EXPECT_EQ(TreeBytes(dir_), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(parent_), fs::directory_iterator()), 1) << "a new tree was left";
}

TEST_F(Site, AFullDiskLeavesTheOldSiteAsItWasAndNothingBesideIt) {
  const std::string disk_dir = parent_ + "/disk";
  fs::create_directory(disk_dir);
  FullFileSystem disk(disk_dir, size_t{1} << 30);  // an empty tmpfs of 256 KiB
  if (!disk.Mounted()) GTEST_SKIP() << "no small file system to test on: " << disk.Failure();
  const std::string site = disk_dir + "/site";
  ASSERT_EQ(BuildSite(SiteHostFiles(), site), 0);
  const auto before = TreeBytes(site);
  // The rest of the disk taken: the new tree cannot be written.
  {
    int fd = ::open((disk_dir + "/.filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  EXPECT_EQ(BuildSite(SiteHostFiles(), site), 2);
  EXPECT_EQ(TreeBytes(site), before);
  std::set<std::string> beside;
  for (const auto& e : fs::directory_iterator(disk_dir)) beside.insert(e.path().filename().string());
  EXPECT_EQ(beside, (std::set<std::string>{".filler", "site"}));
  // With room again, the next run publishes.
  fs::remove(disk_dir + "/.filler");
  EXPECT_EQ(BuildSite(SiteHostFiles(), site), 0);
}

// DIR as a link is followed once: the tree it names is replaced and the
// link stays. A link to a link is refused, and links inside the old tree
// are removed with it, never followed.
TEST_F(Site, LinksAreFollowedAtTheDirectoryOnlyOnce) {
  const std::string real = parent_ + "/www-real";
  fs::create_directory(real);
  fs::create_directory_symlink("www-real", dir_);
  ASSERT_EQ(BuildSite(SiteHostFiles(), dir_), 0);
  EXPECT_TRUE(fs::is_symlink(dir_));
  EXPECT_TRUE(fs::is_regular_file(real + "/index.html"));

  // Planted in the published tree: a link to a file outside and a link to a
  // directory outside, in place of a page and of the area directory.
  const std::string outside = parent_ + "/outside";
  fs::create_directories(outside + "/dir");
  ASSERT_TRUE(WriteHostFile(outside + "/file", "keep me"));
  ASSERT_TRUE(WriteHostFile(outside + "/dir/0-0.html", "keep me too"));
  fs::remove(real + "/dupes.html");
  fs::create_symlink(outside + "/file", real + "/dupes.html");
  fs::remove_all(real + "/area");
  fs::create_directory_symlink(outside + "/dir", real + "/area");
  ASSERT_EQ(BuildSite(SiteHostFiles(), dir_), 0);
  EXPECT_EQ(ReadHostFile(outside + "/file"), "keep me");
  EXPECT_EQ(ReadHostFile(outside + "/dir/0-0.html"), "keep me too");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real + "/dupes.html")));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(real + "/area")));

  const std::string twice = parent_ + "/twice";
  fs::create_symlink("site", twice);
  const auto before = TreeBytes(real);
  EXPECT_EQ(BuildSite(SiteHostFiles(), twice), 2);
  EXPECT_EQ(TreeBytes(real), before);
}

TEST_F(Site, AFileAtTheDirectoryIsRefused) {
  ASSERT_TRUE(WriteHostFile(dir_, "not a site"));
  EXPECT_EQ(BuildSite(SiteHostFiles(), dir_), 2);
  EXPECT_EQ(ReadHostFile(dir_), "not a site");
}

// A reader that opens pages in a loop while the site is rebuilt (each time
// with other bytes) finds every page there and whole every time.
TEST_F(Site, AReaderNeverFindsAPageMissingOrCut) {
  std::map<std::string, std::string> host = SiteHostFiles();
  ASSERT_EQ(BuildSite(host, dir_), 0);
  std::atomic<bool> done{false};
  std::atomic<int> reads{0}, missing{0}, cut{0};
  std::thread reader([&] {
    const std::string pages[] = {"/index.html", "/area/0-0.html", "/uploader/" + SafePageStem("JOHN DOE") + ".html",
                                 "/dupes.html"};
    while (!done) {
      for (const std::string& p : pages) {
        int fd = ::open((dir_ + p).c_str(), O_RDONLY);
        if (fd < 0) {
          ++missing;
          continue;
        }
        std::string bytes;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
        ::close(fd);
        if (!bytes.ends_with("</html>\n")) ++cut;
        ++reads;
      }
    }
  });
  for (int round = 0; round < 30; ++round) {
    host["C:\\BBS\\DATA\\UPLOADS.DIR"] += ListingBytes({{"R" + std::to_string(round) + ".ZIP", "Round", 1, "JOHN DOE"}});
    ASSERT_EQ(BuildSite(host, dir_), 0);
  }
  done = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(missing.load(), 0);
  EXPECT_EQ(cut.load(), 0);
}

TEST(SiteCommandLine, ViewsFormatsAndOutputsAreNotChosenWithIt) {
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"xferstat", "--site", "w", "--top", "3", "C:\\BBS"},
        {"xferstat", "--site", "w", "--areas", "C:\\BBS"},
        {"xferstat", "--site", "w", "-f", "json", "C:\\BBS"},
        {"xferstat", "--site", "w", "-o", "x", "C:\\BBS"},
        {"xferstat", "--site", "", "C:\\BBS"},
        {"xferstat", "--site", "w", "--site-format", "pdf", "C:\\BBS"}}) {
    Options options;
    std::string message;
    EXPECT_EQ(ParseCommandLine(static_cast<int>(args.size()), args.data(), "", &options, &message), CommandLineEnd::Usage)
        << args[3];
  }
}

// The links of a gemtext page (its "=>" lines) and of a gopher menu (the
// selectors of its items); a gopher text page has none.
std::vector<std::string> FormLinks(const std::string& form, const std::string& path, const std::string& bytes) {
  std::vector<std::string> links;
  std::istringstream lines(bytes);
  std::string line;
  while (std::getline(lines, line)) {
    if (form == "gemini" && line.starts_with("=> ")) {
      links.push_back(line.substr(3, line.find(' ', 3) - 3));
    } else if (form == "gopher" && path.ends_with("gophermap") && (line[0] == '0' || line[0] == '1')) {
      links.push_back(line.substr(line.find('\t') + 1));
    }
  }
  return links;
}

// The gemini and gopher forms: every link resolves to a file of the tree
// (a gopher directory to its menu), every file is reached from the index,
// and the pages hold the rows of the data file.
TEST_F(Site, GeminiAndGopherFormsLinkEveryFileAndHoldEveryRow) {
  struct Case {
    std::string form, index;
    std::vector<std::string> files;  // among those written
  };
  const Case cases[] = {
      {"gemini", "index.gmi", {"index.gmi", "uploaders.gmi", "areas.gmi", "dupes.gmi", "area/0-0.gmi",
                               "area/0-0-2.gmi", "area/2-0-4.gmi", "data/files.jsonl"}},
      {"gopher", "gophermap", {"gophermap", "uploader/gophermap", "area/gophermap", "data/gophermap", "dupes.txt",
                               "area/0-0.txt", "area/0-0-2.txt", "area/2-0-4.txt", "data/files.jsonl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const std::string dir = parent_ + "/" + c.form;
    ASSERT_EQ(BuildSite(SiteHostFiles(), dir, {"--site-format", c.form}, 2, 3), 0);
    const std::set<std::string> files = TreeFiles(dir);
    for (const std::string& f : c.files) EXPECT_TRUE(files.count(f)) << f;
    for (const std::string& f : files) EXPECT_FALSE(f.ends_with(".html") || f == "style.css") << f;

    std::set<std::string> reached{c.index};
    std::vector<std::string> queue{c.index};
    while (!queue.empty()) {
      const std::string page = queue.back();
      queue.pop_back();
      SCOPED_TRACE(page);
      for (const std::string& link : FormLinks(c.form, page, ReadHostFile(dir + "/" + page))) {
        EXPECT_EQ(link.find(':'), std::string::npos) << "a link out of the site: " << link;
        ASSERT_FALSE(link.empty());
        EXPECT_NE(link.front(), '/') << link;
        std::string inside = (fs::path(page).parent_path() / link).lexically_normal().string();
        ASSERT_FALSE(inside.starts_with("..")) << link;
        if (link.back() == '/') inside += "gophermap";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/" + inside))) << "no file for " << link;
        if (reached.insert(inside).second) queue.push_back(inside);
      }
    }
    for (const std::string& f : files) EXPECT_TRUE(reached.count(f)) << "no link leads to " << f;

    // Each area's pages, in page order, hold its files as the jsonl does:
    // a gemtext row is a link to its uploader whose text starts with the
    // name, a text row starts with the name, after the table's rule.
    std::map<std::string, std::vector<std::string>> by_area;
    for (const nlohmann::json& line : JsonLines(ReadHostFile(dir + "/data/files.jsonl")))
      if (line["type"] == "file")
        by_area[std::to_string(line["group"].get<int>()) + "-" + std::to_string(line["number"].get<int>())].push_back(
            line["name"]);
    ASSERT_FALSE(by_area.empty());
    const std::string extension = c.form == "gemini" ? ".gmi" : ".txt";
    for (const auto& [area, names] : by_area) {
      SCOPED_TRACE(area);
      std::vector<std::string> shown;
      for (int n = 1; fs::exists(dir + "/area/" + area + (n > 1 ? "-" + std::to_string(n) : "") + extension); ++n) {
        std::istringstream lines(ReadHostFile(dir + "/area/" + area + (n > 1 ? "-" + std::to_string(n) : "") + extension));
        std::string line;
        bool in_table = false;
        while (std::getline(lines, line)) {
          if (c.form == "gemini" && line.starts_with("=> ../uploader/")) {
            const std::string text = line.substr(line.find(' ', 3) + 1);
            shown.push_back(text.substr(0, text.find(" · ")));
          } else if (c.form == "gopher") {
            if (line.empty()) in_table = false;
            else if (in_table) shown.push_back(line.substr(0, line.find(' ')));
            else if (line.starts_with("------------  ")) in_table = true;
          }
        }
      }
      EXPECT_EQ(shown, names);
    }
  }
}

// Host text that would make a line of gemtext or of a gophermap into
// another kind of line (a link, a preformatted block, a server's command)
// or split it stays inside its own line.
TEST_F(Site, HostTextNeverStartsOrSplitsALineOfGemtextOrAGophermap) {
  std::map<std::string, std::string> host = SmallHostFiles();
  host["C:\\BBS\\DATA\\FBOARDS.DAT"] += AreaListBytes({{"```=> x", "EVIL", "C:\\EVIL\\", 0x00, 2 << 1}});
  host["C:\\EVIL\\EVIL.DIR"] = ListingBytes({
      {"=ECHO.ZIP", "\r\n=> gemini://elsewhere/\r\n1x\t/etc\thost\t70", 1, "\t=> x\r\n."},
      {"#A.ZIP", "```", 1, "=cat /etc/passwd"},
  });
  for (const std::string form : {"gemini", "gopher"}) {
    SCOPED_TRACE(form);
    const std::string dir = parent_ + "/" + form;
    ASSERT_EQ(BuildSite(host, dir, {"--site-format", form}), 0);
    static const std::regex menu_line("(i[^\t]*\tfake\t\\(NULL\\)\t0|[01][^\t]*\t[a-z0-9./-]*)");
    for (const std::string& f : TreeFiles(dir)) {
      if (f.starts_with("data/") && !f.ends_with("gophermap")) continue;
      SCOPED_TRACE(f);
      const std::string bytes = ReadHostFile(dir + "/" + f);
      EXPECT_EQ(bytes.find('\r'), std::string::npos);
      std::istringstream lines(bytes);
      std::string line;
      while (std::getline(lines, line)) {
        if (f.ends_with("gophermap")) {
          EXPECT_TRUE(std::regex_match(line, menu_line)) << line;
        } else if (f.ends_with(".gmi")) {
          EXPECT_FALSE(line.starts_with("```")) << line;
          if (line.starts_with("=> ")) {
            EXPECT_EQ(line.substr(3, line.find(' ', 3) - 3).find(':'), std::string::npos) << line;
          }
        } else {
          EXPECT_EQ(line.find('\t'), std::string::npos) << line;
        }
      }
    }
  }
}

// Two keys that differ by a blank at the end look different wherever the
// site names them, and the page says what the mark means.
TEST_F(Site, ANameEndingInABlankIsShownMarked) {
  const std::string marked = "ANN LEE\xe2\x90\xa3";
  ASSERT_EQ(BuildSite(SiteHostFiles(), dir_), 0);
  std::set<std::string> names;
  for (const auto& row : TableRows(ReadHostFile(dir_ + "/uploaders.html"))) names.insert(row.at(1));
  EXPECT_TRUE(names.count("ANN LEE"));
  EXPECT_TRUE(names.count(marked));
  for (const std::string page : {"/uploaders.html", "/index.html", "/area/2-0.html"})
    EXPECT_NE(ReadHostFile(dir_ + page).find("class=\"legend\""), std::string::npos) << page;
  std::set<std::string> in_area;
  for (const auto& row : TableRows(ReadHostFile(dir_ + "/area/2-0.html"))) in_area.insert(row.at(2));
  EXPECT_TRUE(in_area.count("ANN LEE\xe2\x90\xa3") && in_area.count("ann lee\xe2\x90\xa3")) << "the field as stored, marked";
  EXPECT_EQ(ReadHostFile(dir_ + "/area/0-0.html").find("class=\"legend\""), std::string::npos)
      << "no legend where no name is marked";

  const std::string gemini = parent_ + "/gemini";
  ASSERT_EQ(BuildSite(SiteHostFiles(), gemini, {"--site-format", "gemini"}), 0);
  EXPECT_NE(ReadHostFile(gemini + "/uploaders.gmi").find(" · " + marked + " · "), std::string::npos);
}

}  // namespace
