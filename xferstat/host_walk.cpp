#include "xferstat/host_walk.h"

#include <cstring>
#include <vector>

#include "dos/dos_files.h"
#include "dos/record_loop.h"
#include "dos/share_mode.h"
#include "host/area_record.h"
#include "host/dir_entry.h"
#include "host/listing_path.h"
#include "host/status_file.h"
#include "report/area_heading.h"

namespace {

constexpr const char* kAreaListName = "FBOARDS.DAT";

// The uploader field's `length` characters upper-cased (a-z only) into
// `key`, eight at a time, every byte after them up to the next multiple of
// 8 zero. Reads only the field's room.
void UpperCaseKey(const uint8_t* chars, size_t length, char* key) {
  std::memcpy(key, chars, kUploaderRoom);
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  for (size_t i = 0; i < length; i += 8) {
    uint64_t w;
    std::memcpy(&w, key + i, sizeof w);
    if (length - i < 8) w &= ~0ull >> (8 * (8 - (length - i)));
    uint64_t low7 = w & ~kHigh;
    uint64_t from_a = low7 + kOnes * (0x80 - 'a');      // high bit: byte >= 'a'
    uint64_t past_z = low7 + kOnes * (0x80 - 'z' - 1);  // high bit: byte > 'z'
    uint64_t lower = from_a & ~past_z & ~w & kHigh;      // and the byte below 0x80
    w -= lower >> 2;                                     // 0x80 >> 2 is the 0x20 between cases
    std::memcpy(key + i, &w, sizeof w);
  }
}

// The walk goes on after a failed open, so the default mode is set again
// either way.
int OpenShared(RecordFile& file, const Text& name, uint32_t record_size) {
  int err = OpenSharedRecordFile(file, name, record_size);
  SetShareMode(ShareDefault);
  return err;
}

bool IsNamedUploader(const uint8_t* record, const std::vector<Text>& keys, const std::vector<UploaderSieve>& sieves) {
  for (size_t i = 0; i < keys.size(); ++i)
    if (MayBeUploader(record, sieves[i]) && UploaderIs(record, keys[i])) return true;
  return false;
}

// The listing of one area: every entry read, the selected ones reported.
void WalkListing(const AreaRef& area, const Selection& selection, WalkObserver& observer) {
  RecordFile listing;
  if (OpenShared(listing, area.listing, kDirEntryBytes) != 0) {  // the open cuts the name to a DOS name's length
    observer.AreaEnded(area, AreaStatus::Missing, 0, listing.last_errno);
    return;
  }
  int64_t entries = 0;
  const bool every_uploader = SelectsEveryUploader(selection) && !selection.has_file_glob;
  // Named uploaders alone: the report's own two-byte first test and
  // in-place comparison turn nearly every record away before a key is made.
  const bool names_only = !selection.keys.empty() && selection.patterns.empty() && !selection.has_file_glob;
  // With every uploader selected (a file pattern alone) no key is needed.
  const bool needs_key = !SelectsEveryUploader(selection);
  std::vector<UploaderSieve> sieves;
  for (const Text& k : selection.keys) sieves.push_back(MakeUploaderSieve(k));
  // The key in 8-byte words, zero after its bytes (see UpperCaseKey).
  alignas(8) char key[kUploaderWordBytes] = {};
  WalkObserver& entries_to = observer.EntryObserver();
  int err = 0;
  RecordLoopEnd end = ReadEachRun(listing, &err, [&](const uint8_t* first, size_t count) {
    entries += static_cast<int64_t>(count);
    if (every_uploader) {
      entries_to.Entries(area, first, count);
      return;
    }
    for (const uint8_t* record = first; count > 0; --count, record += kDirEntryBytes) {
      if (names_only && !IsNamedUploader(record, selection.keys, sieves)) continue;
      size_t length = 0;
      if (needs_key) {
        length = FieldLength(record, kUploaderOffset, kUploaderRoom);
        UpperCaseKey(record + kUploaderOffset + 1, length, key);
      }
      std::string_view name = FieldView(record, kFileNameOffset, kFileNameRoom);
      if (EntrySelected(selection, std::string_view(key, length), name)) entries_to.Entry(area, EntryRecord{record});
    }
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
