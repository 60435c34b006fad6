/*
 * Filters one area's listing down to the entries of a single uploader and appends them to the
 * report. ScanAreaListing drives it: StartSection sets the heading and short name, then
 * WalkListing calls back with runs of raw records, which are sieved, compared and, on a match,
 * written and counted. StartSection has to run before each listing, since the callbacks use the
 * names and the heading flag it leaves behind.
 */
#include "app/area_listing.h"

#include <cstring>

#include "app/report_output.h"
#include "console/console.h"
#include "console/read_failure.h"
#include "console/run_end.h"
#include "dos/dos_path.h"
#include "host/user_record.h"
#include "report/listing_short_name.h"
#include "report/report_text.h"

// name_ must stay declared ahead of sieve_: members are initialised in declaration order, and the
// sieve is built from the already cut name.
ListingReport::ListingReport(const Text& uploader_name, TextFile& report, int64_t& bytes, int64_t& files)
    : report_(report),
      name_(CutText(uploader_name, kHandleRoom)),
      sieve_(MakeUploaderSieve(name_)),
      bytes_(bytes),
      files_(files) {}

void ListingReport::StartSection(const Text& listing_path, const Text& heading) {
  heading_ = heading;
  short_name_ = ListingShortName(std::string_view(listing_path).substr(0, kDosNameLimit));
  // Take writes the heading together with the first match, so an area without one adds no section.
  section_started_ = false;
}

void ListingReport::ListingNotOpened(const WalkedArea&, const RecordFile& listing, int dos_error) {
  // No descriptor or memory left says nothing about the listing, and every
  // later one would fail alike: the run ends instead.
  if (OpenFailedForLackOfResources(listing)) EndRunOnFileError(dos_error, listing.name, listing.last_errno);
  Text block;
  AppendErrorBlock(block, short_name_);
  WriteReport(report_, block);
}

// Only a match is copied out of the buffer.
void ListingReport::Take(const uint8_t* record) {
  DirEntry entry;
  std::memcpy(entry.bytes, record, kDirEntryBytes);
  lines_.clear();
  if (!section_started_) {
    AppendHeadingBlock(lines_, heading_);
    section_started_ = true;
  }
  int64_t size = EntryBlocks(entry) * kBlockBytes;
  AppendEntryLine(lines_, EntryFileName(entry), size, EntryDescription(entry));
  WriteReport(report_, lines_);
  // Counted after the write, which ends the run on failure, so the totals cover only entries
  // already handed to the report.
  bytes_ += size;
  files_ += 1;
}

void ListingReport::ListingRecords(const WalkedArea&, const uint8_t* first, size_t count) {
  const uint8_t* const last = first + count * kDirEntryBytes;
  // The sieve only proposes candidates; UploaderIs decides. The search resumes one whole record
  // past each candidate, which keeps r on record boundaries.
  for (const uint8_t* r = NextMayBeUploader(first, last, sieve_); r < last;
       r = NextMayBeUploader(r + kDirEntryBytes, last, sieve_))
    if (UploaderIs(r, name_)) Take(r);
}

void ListingReport::ListingRead(const WalkedArea&, RecordFile& listing, RecordLoopEnd end, int dos_error) {
  if (end == RecordLoopEnd::SizeQueryFailed) EndRunOnFileError(dos_error, listing.name, listing.last_errno);
  if (end == RecordLoopEnd::ReadFailed) CloseAndEndRunOnFailedRead(listing, short_name_, dos_error);
}

void ListingReport::ListingClosed(const WalkedArea&, const RecordFile& listing, int close_error) {
  if (close_error == 0) return;
  ConsoleWriteLine("Unable to close " + short_name_ + "!");
  EndRunOnReportedFailure(FileStep::Close, listing.name, close_error, listing.last_errno);
}

void ScanAreaListing(const Text& listing_path, const Text& uploader_name, const Text& heading,
                     TextFile& report, int64_t& bytes, int64_t& files) {
  ListingReport section(uploader_name, report, bytes, files);
  WalkedArea area;
  area.listing = CutText(listing_path, kDosNameLimit);
  section.StartSection(area.listing, heading);
  WalkListing(area, section);
}
