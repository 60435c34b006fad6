/*
 * Opens the area list, turns each record into a numbered area with a resolved listing name, and
 * offers it to the observer. When the observer accepts, WalkListing opens, reads and closes that
 * listing before the next area is taken. One WalkedArea is refilled for each record, so an
 * observer must copy what it wants to keep.
 */
#include "host/area_walk.h"

#include <cstring>

#include "dos/share_mode.h"
#include "host/area_numbering.h"
#include "host/dir_entry.h"
#include "host/listing_path.h"
#include "host/listing_read_ahead.h"
#include "host/status_file.h"

void WalkListing(const WalkedArea& area, AreaWalkObserver& observer) {
  RecordFile listing;
  if (int err = OpenSharedRecordFile(listing, area.listing, kDirEntryBytes); err != 0) {  // the open cuts the name to a DOS name's length
    observer.ListingNotOpened(area, listing, err);
    return;
  }
  observer.ListingOpened(area, listing);
  int err = 0;
  RecordLoopEnd end = ReadEachRun(listing, &err, [&](const uint8_t* first, size_t count) {
    observer.ListingRecords(area, first, count);
  });
  observer.ListingRead(area, listing, end, err);
  observer.ListingClosed(area, listing, CloseRecordFile(listing));
}

WalkResult WalkAreas(const StatusRecord& status, const AreaWalkOptions& options, AreaWalkObserver& observer) {
  WalkResult result;
  result.area_list = ResolveDataDir(status, kAreaListName) + kAreaListName;
  RecordFile areas;
  if (int err = OpenSharedRecordFile(areas, result.area_list, kAreaRecordBytes); err != 0) {
    result.end = WalkEnd::AreaListMissing;
    result.sys_errno = areas.last_errno;
    observer.AreaListNotOpened(areas, err);
    return result;
  }
  result.area_list = areas.name;
  observer.WalkBegun(areas);

  AreaNumbering numbering;
  WalkedArea area;
  // Kept outside the callback so that areas handed to the read-ahead at one record are not handed
  // over again at the next.
  int64_t read_ahead_through = 0;
  int err = 0;
  RecordLoopEnd end = ReadEachRecord(areas, &err, [&](const uint8_t* record) {
    if (options.read_ahead) ReadListingsAhead(record, areas, status, &read_ahead_through);
    std::memcpy(area.record.bytes, record, kAreaRecordBytes);
    area.group = GroupNumber(area.record);
    // Numbered before the observer is asked, so an area it declines still takes its number.
    area.number = NextAreaNumber(numbering, area.group);
    area.listing = ResolveListingPath(area.record, status);
    if (observer.AreaBegun(area)) WalkListing(area, observer);
    ++area.index;
  });
  if (end != RecordLoopEnd::End) {
    result.end = WalkEnd::AreaListShort;
    result.sys_errno = areas.last_errno;
  }
  observer.AreaListRead(areas, end, err);
  // A failed close reaches the observer only; the result stays as the read left it.
  observer.AreaListClosed(areas, CloseRecordFile(areas));
  return result;
}
