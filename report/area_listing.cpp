/*
 * Scans one area's listing of fixed-size records for one uploader's entries and writes each match
 * to the report. A sieve is tried before the full name comparison, and the heading goes out with
 * the first match, so an area without one adds nothing. A listing that can't be opened leaves a
 * notice in the report and the scan returns normally, while a failure to read or close it ends the
 * run.
 */
#include "report/area_listing.h"

#include <cstring>

#include "host/share_mode.h"
#include "platform/console.h"
#include "platform/run_end.h"
#include "report/description_wrap.h"
#include "report/dir_entry.h"
#include "report/listing_short_name.h"
#include "report/report_colours.h"
#include "report/report_output.h"

namespace {

constexpr size_t kListingPathLimit = 79;
constexpr size_t kUploaderNameLimit = 36;
// 12 for the name, 7 for the size and 56 for the description, with one column between each, make
// 77.
constexpr int kHeadingWidth = 77;
constexpr int kSizeWidth = 7;
constexpr int16_t kDescriptionWidth = 56;
// The name, its separator and the size take 12 + 1 + 7 = 20 columns, so a continuation line's
// colon falls under the separator after the size.
constexpr int16_t kContinuationIndent = 20;

void WriteErrorBlock(TextFile& report, const Text& short_name) {
  WriteReportLine(report, "");
  WriteReportLine(report, "");
  WriteReportLine(report, kAlertColour + ("Unable to access " + short_name + "!") + kResetColour);
}

void WriteHeadingBlock(TextFile& report, const Text& heading) {
  WriteReportLine(report, "");
  WriteReportLine(report, "");
  WriteReportLine(report, kLabelColour + CentreText(heading, kHeadingWidth) + kResetColour);
  WriteReportLine(report, kLabelColour + CentreText(Text(heading.size(), '-'), kHeadingWidth) + kResetColour);
  WriteReportLine(report, "");
  WriteReportLine(report, Text(kNumberColour) + "Filename.Ext: Bytes : Description" + kResetColour);
  WriteReportLine(report, Text(kNumberColour) + Text(12, '-') + " " + Text(7, '-') + " " + Text(56, '-') +
                              kResetColour);
}

// Written piece by piece: every piece but the description is short enough
// to need no allocation.
void WriteEntry(TextFile& report, const DirEntry& entry, int64_t size) {
  WriteReport(report, kLabelColour);
  WriteReport(report, EntryFileName(entry));
  WriteReport(report, kColon);
  WriteReport(report, kNumberColour);
  WriteReport(report, PadText(NumberToText(size), kSizeWidth, true));
  WriteReport(report, kSizeColon);
  WrapDescription(report, EntryDescription(entry), kDescriptionWidth, kContinuationIndent);
}

// A failed read: the listing is closed and the run ends.
[[noreturn]] void FailRead(RecordFile& listing, const Text& short_name, int dos_error) {
  // Saved before the close, so the errno reported is the read's, whatever closing does to
  // last_errno.
  int read_errno = listing.last_errno;
  ConsoleWriteLine("\a\a\aUnable to read " + short_name + "!");
  if (CloseRecordFile(listing) != 0) ConsoleWriteLine("\a\a\aUnable to close " + short_name + "!");
  EndRunOnReportedFailure(FileStep::Read, listing.name, dos_error, read_errno);
}

}  // namespace

// bytes and files are added to, not set, so the caller must start them off and can carry them over
// several areas.
void ScanAreaListing(const Text& listing_path, const Text& uploader_name, const Text& heading,
                     TextFile& report, int64_t& bytes, int64_t& files) {
  Text path = CutText(listing_path, kListingPathLimit);
  Text name = CutText(uploader_name, kUploaderNameLimit);
  Text short_name = ListingShortName(path);
  bool section_started = false;

  SetShareMode(ShareReadDenyNone);
  RecordFile listing;
  if (OpenRecordFile(listing, path, kDirEntryBytes) != 0) {
    WriteErrorBlock(report, short_name);
    return;
  }
  SetShareMode(ShareDefault);

  const UploaderSieve sieve = MakeUploaderSieve(name);
  for (;;) {
    // End of file is asked about before each ReadRecordInPlace, so a normal end is not reported as
    // a failed read.
    bool at_end = false;
    if (int err = AtEndOfFile(listing, &at_end); err != 0)
      EndRunOnFileError(err, listing.name, listing.last_errno);
    if (at_end) break;
    const uint8_t* record = nullptr;
    if (int err = ReadRecordInPlace(listing, &record)) FailRead(listing, short_name, err);
    // The records buffered behind it (they follow on from this one) are
    // taken along, in place: their end-of-file tests and reads would be
    // answered from the buffer alone. Only a match is copied out.
    const uint8_t* rest = nullptr;
    size_t count = 1 + TakeBufferedRecords(listing, &rest);
    for (size_t i = 0; i < count; ++i, record += kDirEntryBytes) {
      // The sieve can only rule a record out; one that passes it still needs UploaderIs to count
      // as a match.
      if (!MayBeUploader(record, sieve) || !UploaderIs(record, name)) continue;
      DirEntry entry;
      std::memcpy(entry.bytes, record, kDirEntryBytes);
      if (!section_started) {
        WriteHeadingBlock(report, heading);
        section_started = true;
      }
      // The entry counts blocks, so the size shown and totalled is a whole multiple of
      // kBlockBytes.
      int64_t size = EntryBlocks(entry) * kBlockBytes;
      WriteEntry(report, entry, size);
      bytes += size;
      files += 1;
    }
  }

  if (int err = CloseRecordFile(listing)) {
    ConsoleWriteLine("Unable to close " + short_name + "!");
    EndRunOnReportedFailure(FileStep::Close, listing.name, err, listing.last_errno);
  }
}
