#pragma once
// The one walk over the host's file areas: FBOARDS.DAT in file order, each
// area numbered within its group, and the listing of every area the
// observer asks for, read in runs of records where they lie in the buffer.
// xferby's report and xferstat's views are observers of it. The walk ends
// nothing itself: each failure goes to the observer, which may end the run
// there (xferby) or note it and let the walk go on (xferstat).

#include <cstddef>
#include <cstdint>

#include "dos/dos_files.h"
#include "dos/record_loop.h"
#include "host/area_record.h"
#include "host/status_record.h"
#include "text/text_helpers.h"

constexpr const char* kAreaListName = "FBOARDS.DAT";

// The area being visited, valid during the call.
struct WalkedArea {
  AreaRecord record;
  int group = 0;
  int16_t number = 0;  // within its group, skipped areas counted
  int64_t index = 0;   // its record's index in FBOARDS.DAT
  Text listing;        // its listing's DOS name, as ResolveListingPath gives it
};

struct AreaWalkOptions {
  // Hand the read-ahead the listings of the areas FBOARDS.DAT's buffer
  // holds, as they come (it does nothing until it is wanted).
  bool read_ahead = false;
};

class AreaWalkObserver {
 public:
  virtual ~AreaWalkObserver() = default;
  // FBOARDS.DAT could not be opened (`areas.name`, `areas.last_errno`):
  // nothing is walked.
  virtual void AreaListNotOpened(const RecordFile& /*areas*/, int /*dos_error*/) {}
  // FBOARDS.DAT is open, nothing read yet.
  virtual void WalkBegun(RecordFile& /*areas*/) {}
  // Every area record in file order; true has its listing read.
  virtual bool AreaBegun(const WalkedArea& area) = 0;
  // The listing could not be opened (`listing.name`, `listing.last_errno`);
  // the walk goes on with the next area.
  virtual void ListingNotOpened(const WalkedArea& area, const RecordFile& listing, int dos_error) = 0;
  // The listing is open, nothing read yet.
  virtual void ListingOpened(const WalkedArea& /*area*/, RecordFile& /*listing*/) {}
  // `count` records of the listing, following each other from `first`,
  // valid during the call only.
  virtual void ListingRecords(const WalkedArea& area, const uint8_t* first, size_t count) = 0;
  // The read of the listing ended as `end` says (`dos_error` when it
  // failed); the listing is still open, and is closed after this unless
  // the observer ends the run here.
  virtual void ListingRead(const WalkedArea& /*area*/, RecordFile& /*listing*/, RecordLoopEnd /*end*/,
                           int /*dos_error*/) {}
  // `close_error` is 0 when the listing closed.
  virtual void ListingClosed(const WalkedArea& /*area*/, const RecordFile& /*listing*/, int /*close_error*/) {}
  // The same two for FBOARDS.DAT, after its last area.
  virtual void AreaListRead(RecordFile& /*areas*/, RecordLoopEnd /*end*/, int /*dos_error*/) {}
  virtual void AreaListClosed(const RecordFile& /*areas*/, int /*close_error*/) {}
};

enum class WalkEnd {
  Walked,
  AreaListShort,   // walked; FBOARDS.DAT ended in a short or unreadable record
  AreaListMissing  // FBOARDS.DAT could not be opened: nothing walked
};

struct WalkResult {
  WalkEnd end = WalkEnd::Walked;
  Text area_list;     // FBOARDS.DAT's DOS name: as opened, or as resolved when no open succeeded
  int sys_errno = 0;  // the reason, when not Walked
};

// FBOARDS.DAT in the data directory `status` names (ResolveDataDir), and
// the listings the observer asks for. Every file is opened shared
// (OpenSharedRecordFile); after a failed open the shared mode is still in
// force, as the open left it, for the observer to keep or set back.
WalkResult WalkAreas(const StatusRecord& status, const AreaWalkOptions& options, AreaWalkObserver& observer);
// One area's listing alone, as the walk reads each: opened, read to its
// end, closed, each step told to the observer.
void WalkListing(const WalkedArea& area, AreaWalkObserver& observer);
