/*
 * Writes files into the site's new tree, whole pages through SiteOutput::Write and data files
 * through SiteStream, which share one SiteOutput and the error in it. A SitePager gathers a page
 * in body_; Turn writes it and starts the next, Finish writes the last. A SiteStream needs Close
 * to flush and finish its file, as the destructor only closes it.
 */
#include "xferstat/site_output.h"


void SiteOutput::Write(const std::string& path, const std::string& bytes) {
  if (error != 0) return;
  Fail(path, WriteSiteFile(tree, path, bytes.data(), bytes.size()));
}

SiteStream::SiteStream(SiteOutput& site, std::string path)
    : site_(site), path_(std::move(path)), stream_(WriteToFile, this) {
  if (site_.error != 0) return;
  const int err = CreateSiteFile(site_.tree, path_, &file_);
  site_.Fail(path_, err);
  open_ = err == 0;
}

SiteStream::~SiteStream() { CloseSiteFile(file_); }

int SiteStream::WriteToFile(void* self, const char* data, size_t size) {
  auto* s = static_cast<SiteStream*>(self);
  return s->open_ ? WriteSiteFileBytes(s->site_.tree, s->file_, data, size) : EBADF;
}

void SiteStream::Close() {
  if (!open_) return;
  // Flushed while open_ still holds, since WriteToFile answers EBADF once it is false.
  const int err = stream_.Flush();
  open_ = false;
  if (err != 0) {
    site_.Fail(path_, err);
    CloseSiteFile(file_);
  } else {
    site_.Fail(path_, FinishSiteFile(site_.tree, file_));
  }
}

SitePager::SitePager(SiteOutput& site, const SiteMarkup& markup, std::string dir, std::string stem,
                     PageHeading heading, int64_t rows_per_page)
    : site_(site), markup_(markup), dir_(std::move(dir)), stem_(std::move(stem)), heading_(std::move(heading)),
      rows_per_page_(rows_per_page) {
  body_.swap(site_.spare_page);
  Start();
}

SitePager::~SitePager() {
  // The larger buffer is left for the next pager, which then need not grow its own.
  if (body_.capacity() > site_.spare_page.capacity()) site_.spare_page.swap(body_);
}

std::string SitePager::Link(int64_t page) const {
  return markup_.LinkTo(dir_, markup_.PagePath(dir_, stem_, page));
}

void SitePager::Start() {
  // Cleared, not replaced: the room of the page before is kept.
  body_.clear();
  if (page_ == 1) {
    body_ += markup_.PageStart(heading_);
    return;
  }
  PageHeading heading = heading_;
  heading.title += " (page " + std::to_string(page_) + ")";
  heading.links.emplace_back(Link(page_ - 1), "Previous page");
  body_ += markup_.PageStart(heading);
}

void SitePager::Turn() {
  // The link goes in before Finish adds the page's end. Finish sets finished_, which must be
  // cleared again or the next page would never be written.
  markup_.NextPage(body_, Link(page_ + 1), page_ + 1);
  Finish();
  finished_ = false;
  ++page_;
  rows_ = 0;
  Start();
}

void SitePager::Finish() {
  if (finished_) return;
  finished_ = true;
  body_ += markup_.PageEnd();
  site_.Write(markup_.PagePath(dir_, stem_, page_), body_);
}
