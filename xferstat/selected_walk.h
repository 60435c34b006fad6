#pragma once
// xferstat's selection over the one walk of the host's areas
// (host/area_walk.h): the areas the area filters keep and the entries the
// uploader and file selectors select, reported to a view's observer. A
// listing that cannot be opened or read is reported with its area and the
// walk goes on.

#include <cstdint>

#include "host/area_walk.h"
#include "host/dir_entry.h"
#include "host/status_record.h"
#include "xferstat/report_events.h"
#include "xferstat/selection.h"

// A selected entry, valid during the call only.
struct EntryRecord {
  const uint8_t* bytes;  // the listing's 147-byte record
};

class WalkObserver {
 public:
  virtual ~WalkObserver() = default;
  // FBOARDS.DAT is open: the walk goes ahead.
  virtual void WalkBegun() {}
  // Every area the area filters keep, in file order: `area_index` is its
  // record's index, `areas_total` the number of records FBOARDS.DAT held
  // when the walk began.
  virtual void AreaBegun(const AreaRef& area, int64_t area_index, int64_t areas_total) = 0;
  virtual void Entry(const AreaRef& area, const EntryRecord& entry) = 0;
  // `count` selected entries whose records follow each other from `first`
  // (the walk's way when every entry is selected: one call per read, not
  // per entry). Each goes to Entry unless the observer counts them itself.
  virtual void Entries(const AreaRef& area, const uint8_t* first, size_t count) {
    for (size_t i = 0; i < count; ++i) Entry(area, EntryRecord{first + i * kDirEntryBytes});
  }
  // Where the walk sends the entries: this observer, or one it passes
  // them to unchanged (asked once per listing, to save a call per entry).
  virtual WalkObserver& EntryObserver() { return *this; }
  // `entries` is the number of records read; for a listing that could
  // not be read, `sys_errno` is the system's reason.
  virtual void AreaEnded(const AreaRef& area, AreaStatus status, int64_t entries, int sys_errno) = 0;
};

WalkResult WalkHost(const StatusRecord& status, const Selection& selection, WalkObserver& observer);
