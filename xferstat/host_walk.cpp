#include "xferstat/host_walk.h"

#include <cstring>

#include "host/share_mode.h"
#include "host/status_file.h"
#include "platform/dos_files.h"
#include "platform/record_loop.h"
#include "report/area_heading.h"
#include "report/area_record.h"
#include "report/dir_entry.h"
#include "report/listing_path.h"

namespace {

constexpr const char* kAreaListName = "FBOARDS.DAT";
constexpr size_t kListingPathLimit = 79;

int OpenShared(RecordFile& file, const Text& name, uint32_t record_size) {
  SetShareMode(ShareReadDenyNone);
  int err = OpenRecordFile(file, name, record_size);
  if (err == 0) SetShareMode(ShareDefault);
  return err;
}

// The listing of one area: every entry read, the selected ones reported.
void WalkListing(const AreaRef& area, const Selection& selection, WalkObserver& observer) {
  RecordFile listing;
  if (OpenShared(listing, CutText(area.listing, kListingPathLimit), kDirEntryBytes) != 0) {
    SetShareMode(ShareDefault);
    observer.AreaEnded(area, AreaStatus::Missing, 0, listing.last_errno);
    return;
  }
  int64_t entries = 0;
  const bool every_uploader = SelectsEveryUploader(selection) && !selection.has_file_glob;
  char key[kUploaderRoom];
  int err = 0;
  RecordLoopEnd end = ReadEachRecord(listing, &err, [&](const uint8_t* record) {
    ++entries;
    size_t length = FieldLength(record, kUploaderOffset, kUploaderRoom);
    const uint8_t* chars = record + kUploaderOffset + 1;
    for (size_t i = 0; i < length; ++i) key[i] = static_cast<char>(UpperCaseByte(chars[i]));
    std::string_view k(key, length);
    if (!every_uploader) {
      std::string_view name(reinterpret_cast<const char*>(record + kFileNameOffset + 1),
                            FieldLength(record, kFileNameOffset, kFileNameRoom));
      if (!EntrySelected(selection, k, name)) return;
    }
    observer.Entry(area, EntryRecord{record, k});
  });
  // A short last record has no system reason: 0 says so.
  int reason = err == kDosDiskReadError ? 0 : listing.last_errno;
  CloseRecordFile(listing);
  if (end == RecordLoopEnd::End)
    observer.AreaEnded(area, AreaStatus::Ok, entries, 0);
  else
    observer.AreaEnded(area, AreaStatus::Unreadable, entries, reason);
}

}  // namespace

WalkResult WalkHost(const StatusRecord& status, const Selection& selection, WalkObserver& observer) {
  WalkResult result;
  result.area_list = ResolveDataDir(status, kAreaListName) + kAreaListName;
  RecordFile areas;
  if (OpenShared(areas, result.area_list, kAreaRecordBytes) != 0) {
    SetShareMode(ShareDefault);
    result.end = WalkEnd::AreaListMissing;
    result.sys_errno = areas.last_errno;
    return result;
  }
  result.area_list = areas.name;
  observer.WalkBegun();
  int64_t total = 0;
  if (FileSizeInRecords(areas, &total) != 0) total = 0;

  AreaNumbering numbering;
  AreaRecord area;
  AreaRef ref;
  int64_t index = 0;
  int err = 0;
  RecordLoopEnd end = ReadEachRecord(areas, &err, [&](const uint8_t* record) {
    std::memcpy(area.bytes, record, kAreaRecordBytes);
    int64_t position = index++;
    ref.group = GroupNumber(area);
    ref.number = NextAreaNumber(numbering, ref.group);
    ref.title = StripColourCodes(AreaTitle(area));
    if (!AreaKept(selection, ref.group, ref.title)) return;
    ref.listing = ResolveListingPath(area, status);
    observer.AreaBegun(ref, position, total);
    if (AreaFlags(area) == kSkippedAreaFlags && !selection.include_skipped) {
      observer.AreaEnded(ref, AreaStatus::Skipped, 0, 0);
      return;
    }
    WalkListing(ref, selection, observer);
  });
  if (end != RecordLoopEnd::End) {
    result.end = WalkEnd::AreaListShort;
    result.sys_errno = areas.last_errno;
  }
  CloseRecordFile(areas);
  return result;
}
