#include "xferstat/site_output.h"

#include "platform/descriptor_write.h"
#include "xferstat/html_escape.h"

void SiteOutput::Write(const std::string& path, const std::string& bytes) {
  if (error != 0) return;
  Fail(path, WriteSiteFile(tree, path, bytes.data(), bytes.size()));
}

SiteStream::SiteStream(SiteOutput& site, std::string path)
    : site_(site), path_(std::move(path)), stream_(WriteToFile, this) {
  if (site_.error != 0) return;
  site_.Fail(path_, CreateSiteFile(site_.tree, path_, &fd_));
}

SiteStream::~SiteStream() { CloseSiteFile(fd_); }

int SiteStream::WriteToFile(void* self, const char* data, size_t size) {
  auto* s = static_cast<SiteStream*>(self);
  return s->fd_ < 0 ? EBADF : WriteAllToDescriptor(s->fd_, data, size);
}

void SiteStream::Close() {
  if (fd_ < 0) return;
  int err = stream_.Flush();
  if (err != 0) {
    site_.Fail(path_, err);
    CloseSiteFile(fd_);
  } else {
    site_.Fail(path_, FinishSiteFile(site_.tree, path_, fd_));
  }
  fd_ = -1;
}

HtmlPager::HtmlPager(SiteOutput& site, std::string dir, std::string stem, PageHeading heading,
                     int64_t rows_per_page)
    : site_(site), dir_(std::move(dir)), stem_(std::move(stem)), heading_(std::move(heading)),
      rows_per_page_(rows_per_page) {}

std::string HtmlPager::PageName(int64_t page) const {
  return page > 1 ? stem_ + "-" + std::to_string(page) + ".html" : stem_ + ".html";
}

void HtmlPager::Turn() {
  body_ += "<nav class=\"pages\"><a href=\"";
  AppendEscapedHtml(body_, PageName(page_ + 1));
  body_ += "\">Next page (" + std::to_string(page_ + 1) + ")</a></nav>\n";
  Finish();
  finished_ = false;
  ++page_;
  rows_ = 0;
  body_.clear();
}

void HtmlPager::Finish() {
  if (finished_) return;
  finished_ = true;
  PageHeading heading = heading_;
  if (page_ > 1) {
    heading.title += " (page " + std::to_string(page_) + ")";
    heading.links.emplace_back(PageName(page_ - 1), "Previous page");
  }
  std::string page = PageStart(heading);
  page += body_;
  page += PageEnd();
  site_.Write(dir_ + PageName(page_), page);
}
