#include "app/area_listing.h"

#include <cstring>

#include "app/report_output.h"
#include "console/console.h"
#include "console/read_failure.h"
#include "console/run_end.h"
#include "dos/dos_path.h"
#include "dos/record_loop.h"
#include "dos/share_mode.h"
#include "host/dir_entry.h"
#include "host/user_record.h"
#include "report/listing_short_name.h"
#include "report/report_text.h"

void ScanAreaListing(const Text& listing_path, const Text& uploader_name, const Text& heading,
                     TextFile& report, int64_t& bytes, int64_t& files) {
  Text path = CutText(listing_path, kDosNameLimit);
  Text name = CutText(uploader_name, kHandleRoom);
  Text short_name = ListingShortName(path);
  bool section_started = false;

  RecordFile listing;
  if (int err = OpenSharedRecordFile(listing, path, kDirEntryBytes); err != 0) {
    // No descriptor or memory left says nothing about the listing, and
    // every later one would fail alike: the run ends instead.
    if (OpenFailedForLackOfResources(listing)) EndRunOnFileError(err, listing.name, listing.last_errno);
    Text block;
    AppendErrorBlock(block, short_name);
    WriteReport(report, block);
    return;
  }

  const UploaderSieve sieve = MakeUploaderSieve(name);
  // Only a match is copied out of the buffer.
  Text lines;
  int err = 0;
  auto take = [&](const uint8_t* record) {
    DirEntry entry;
    std::memcpy(entry.bytes, record, kDirEntryBytes);
    lines.clear();
    if (!section_started) {
      AppendHeadingBlock(lines, heading);
      section_started = true;
    }
    int64_t size = EntryBlocks(entry) * kBlockBytes;
    AppendEntryLine(lines, EntryFileName(entry), size, EntryDescription(entry));
    WriteReport(report, lines);
    bytes += size;
    files += 1;
  };
  RecordLoopEnd end = ReadEachRun(listing, &err, [&](const uint8_t* first, size_t count) {
    const uint8_t* const last = first + count * kDirEntryBytes;
    for (const uint8_t* r = NextMayBeUploader(first, last, sieve); r < last;
         r = NextMayBeUploader(r + kDirEntryBytes, last, sieve))
      if (UploaderIs(r, name)) take(r);
  });
  if (end == RecordLoopEnd::SizeQueryFailed) EndRunOnFileError(err, listing.name, listing.last_errno);
  if (end == RecordLoopEnd::ReadFailed) CloseAndEndRunOnFailedRead(listing, short_name, err);

  if (int err = CloseRecordFile(listing)) {
    ConsoleWriteLine("Unable to close " + short_name + "!");
    EndRunOnReportedFailure(FileStep::Close, listing.name, err, listing.last_errno);
  }
}
