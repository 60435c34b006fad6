#pragma once
// One area's section of the report, written as the walk reads the area's
// listing: the entries the uploader sent, the heading block before the
// first. A listing that cannot be opened gets an error block; a failed read
// or close ends the run.

#include <cstdint>

#include "dos/dos_files.h"
#include "host/area_walk.h"
#include "host/dir_entry.h"
#include "text/text_helpers.h"

class ListingReport : public AreaWalkObserver {
 public:
  // Matches the upper-cased uploader of each entry against `uploader_name`
  // (its first 36 characters) and writes to `report`; each match adds its
  // size to `bytes` and one to `files`.
  ListingReport(const Text& uploader_name, TextFile& report, int64_t& bytes, int64_t& files);

  // The next listing read is `listing_path`'s (its first 79 characters),
  // its section headed `heading`.
  void StartSection(const Text& listing_path, const Text& heading);

  // The uploader's name as matched: its first 36 characters.
  const Text& uploader() const { return name_; }

  bool AreaBegun(const WalkedArea&) override { return true; }
  void ListingNotOpened(const WalkedArea& area, const RecordFile& listing, int dos_error) override;
  void ListingRecords(const WalkedArea& area, const uint8_t* first, size_t count) override;
  void ListingRead(const WalkedArea& area, RecordFile& listing, RecordLoopEnd end, int dos_error) override;
  void ListingClosed(const WalkedArea& area, const RecordFile& listing, int close_error) override;

 protected:
  TextFile& report_;

 private:
  void Take(const uint8_t* record);

  Text name_;
  UploaderSieve sieve_;
  int64_t& bytes_;
  int64_t& files_;
  Text heading_;
  Text short_name_;
  bool section_started_ = false;
  Text lines_;  // reused, so a match costs no allocation
};

// Reads the listing at `listing_path` (its first 79 characters) record by
// record and writes every entry whose upper-cased uploader is exactly
// `uploader_name` (its first 36 characters): the heading block before the
// first, then the entry's line; each adds its size to `bytes` and one to
// `files`. A listing that cannot be opened gets an error block in the
// report; a failed read or close ends the run.
void ScanAreaListing(const Text& listing_path, const Text& uploader_name, const Text& heading,
                     TextFile& report, int64_t& bytes, int64_t& files);
