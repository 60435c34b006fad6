#pragma once
// Where the site's files go: the new tree of a SiteTree. The first failure
// is kept with the file it was met on; later writes are skipped.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/site_tree.h"
#include "xferstat/html_page.h"
#include "xferstat/site_markup.h"
#include "xferstat/output_stream.h"

struct SiteOutput {
  SiteTree tree;
  int error = 0;
  std::string failed_path;  // the file of the first failure, inside the site
  std::string spare_page;   // a page's room, handed from one pager to the next

  void Fail(const std::string& path, int err) {
    if (error != 0 || err == 0) return;
    error = err;
    failed_path = path;
  }
  // The file at `path`, whole.
  void Write(const std::string& path, const std::string& bytes);
};

// A file of the site written as a stream (the data files).
class SiteStream {
 public:
  SiteStream(SiteOutput& site, std::string path);
  ~SiteStream();
  OutputStream& stream() { return stream_; }
  // Flushes and finishes the file.
  void Close();

 private:
  static int WriteToFile(void* self, const char* data, size_t size);
  SiteOutput& site_;
  std::string path_;
  SiteFile file_;
  bool open_ = false;
  OutputStream stream_;
};

// Rows a page of the site holds at most; further rows go to the next page.
constexpr int64_t kSiteRowsPerPage = 1000;

// A page of the site that goes on over further pages past `rows_per_page`
// rows: stem, stem-2, stem-3... in `dir` ("" or "area/"...), named and
// written by `markup`, each linking to the one before and the one after
// where the markup's pages can link.
class SitePager {
 public:
  // `heading` is the first page's; later pages add their number to the title.
  SitePager(SiteOutput& site, const SiteMarkup& markup, std::string dir, std::string stem, PageHeading heading,
            int64_t rows_per_page = kSiteRowsPerPage);
  ~SitePager();
  SitePager(const SitePager&) = delete;
  SitePager& operator=(const SitePager&) = delete;
  // The page so far, its header first; what is added goes after it.
  std::string& body() { return body_; }
  // Whether the page holds its last row: the caller ends its table and turns.
  bool Full() const { return rows_ >= rows_per_page_; }
  void AddRow() { ++rows_; }
  // Writes this page, with a link to the next, and starts the next.
  void Turn();
  // Writes the last page.
  void Finish();
  // The pages written or being written.
  int64_t pages() const { return page_; }

 private:
  std::string Link(int64_t page) const;
  // Starts page `page_` with its header.
  void Start();

  SiteOutput& site_;
  const SiteMarkup& markup_;
  std::string dir_;
  std::string stem_;
  PageHeading heading_;
  int64_t rows_per_page_;
  int64_t page_ = 1;
  int64_t rows_ = 0;
  std::string body_;
  bool finished_ = false;
};
