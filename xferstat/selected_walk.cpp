#include "xferstat/selected_walk.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "dos/dos_files.h"
#include "dos/share_mode.h"
#include "dos/dos_path.h"
#include "dos/file_system.h"
#include "host/area_record.h"
#include "platform/failure_reason.h"

namespace {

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

class SelectingObserver : public AreaWalkObserver {
 public:
  SelectingObserver(const Selection& selection, WalkObserver& observer)
      : selection_(selection),
        observer_(observer),
        every_uploader_(SelectsEveryUploader(selection) && !selection.has_file_glob),
        names_only_(!selection.keys.empty() && selection.patterns.empty() && !selection.has_file_glob),
        needs_key_(!SelectsEveryUploader(selection)) {
    for (const Text& k : selection.keys) sieves_.push_back(MakeUploaderSieve(k));
  }

  // The walk goes on after a failed open, so the default mode is set again.
  void AreaListNotOpened(const RecordFile&, int) override { SetShareMode(ShareDefault); }

  void WalkBegun(RecordFile& areas) override {
    observer_.WalkBegun();
    if (FileSizeInRecords(areas, &total_) != 0) total_ = 0;
  }

  bool AreaBegun(const WalkedArea& area) override {
    ref_.group = area.group;
    ref_.number = area.number;
    ref_.title = StripColourCodes(AreaTitle(area.record));
    if (!AreaKept(selection_, ref_.group, ref_.title)) return false;
    // The name as it is opened: a DOS name's first 79 characters.
    ref_.listing = CutDosName(area.listing);
    observer_.AreaBegun(ref_, area.index, total_);
    if (AreaFlags(area.record) == kSkippedAreaFlags && !selection_.include_skipped) {
      observer_.AreaEnded(ref_, AreaStatus::Skipped, 0, 0);
      return false;
    }
    entries_ = 0;
    entries_to_ = &observer_.EntryObserver();
    return true;
  }

  // Out of descriptors or memory says nothing of the listing: it is not
  // missing, only not read.
  void ListingNotOpened(const WalkedArea&, const RecordFile& listing, int) override {
    SetShareMode(ShareDefault);
    const AreaStatus status = LacksResources(listing.last_errno) ? AreaStatus::Unreadable : AreaStatus::Missing;
    observer_.AreaEnded(ref_, status, 0, listing.last_errno);
  }

  // Its size now, to tell at the end whether it was cut under the reader.
  void ListingOpened(const WalkedArea&, RecordFile& listing) override {
    if (FileSizeInRecords(listing, &records_at_open_) != 0) records_at_open_ = 0;
  }

  // Every entry read, the selected ones reported.
  void ListingRecords(const WalkedArea&, const uint8_t* first, size_t count) override {
    entries_ += static_cast<int64_t>(count);
    if (every_uploader_) {
      entries_to_->Entries(ref_, first, count);
      return;
    }
    for (const uint8_t* record = first; count > 0; --count, record += kDirEntryBytes) {
      if (names_only_ && !IsNamedUploader(record)) continue;
      size_t length = 0;
      if (needs_key_) {
        length = FieldLength(record, kUploaderOffset, kUploaderRoom);
        UpperCaseKey(record + kUploaderOffset + 1, length, key_);
      }
      std::string_view name = FieldView(record, kFileNameOffset, kFileNameRoom);
      if (EntrySelected(selection_, std::string_view(key_, length), name)) entries_to_->Entry(ref_, EntryRecord{record});
    }
  }

  void ListingRead(const WalkedArea&, RecordFile& listing, RecordLoopEnd end, int dos_error) override {
    read_end_ = end;
    // A short last record has no system reason: 0 says so.
    reason_ = dos_error == kDosDiskReadError ? 0 : listing.last_errno;
    // Records appended during the walk are read; a file that now holds
    // fewer records than it held at the open, or than were read from it,
    // was cut under the reader: its loop ends where it now ends, and the
    // area is not "ok".
    int64_t records_now = 0;
    if (end == RecordLoopEnd::End && FileSizeInRecords(listing, &records_now) == 0 &&
        (records_now < records_at_open_ || records_now < entries_)) {
      read_end_ = RecordLoopEnd::ReadFailed;
      reason_ = kFileShrank;
    }
  }

  void ListingClosed(const WalkedArea&, const RecordFile&, int) override {
    if (read_end_ == RecordLoopEnd::End)
      observer_.AreaEnded(ref_, AreaStatus::Ok, entries_, 0);
    else
      observer_.AreaEnded(ref_, AreaStatus::Unreadable, entries_, reason_);
  }

 private:
  // Named uploaders alone: the report's own two-byte first test and
  // in-place comparison turn nearly every record away before a key is made.
  bool IsNamedUploader(const uint8_t* record) const {
    for (size_t i = 0; i < selection_.keys.size(); ++i)
      if (MayBeUploader(record, sieves_[i]) && UploaderIs(record, selection_.keys[i])) return true;
    return false;
  }

  const Selection& selection_;
  WalkObserver& observer_;
  const bool every_uploader_;
  const bool names_only_;
  // With every uploader selected (a file pattern alone) no key is needed.
  const bool needs_key_;
  std::vector<UploaderSieve> sieves_;
  int64_t total_ = 0;
  AreaRef ref_;
  WalkObserver* entries_to_ = nullptr;
  int64_t entries_ = 0;
  int64_t records_at_open_ = 0;
  RecordLoopEnd read_end_ = RecordLoopEnd::End;
  int reason_ = 0;
  // The key in 8-byte words, zero after its bytes (see UpperCaseKey).
  alignas(8) char key_[kUploaderWordBytes] = {};
};

}  // namespace

WalkResult WalkHost(const StatusRecord& status, const Selection& selection, WalkObserver& observer) {
  SelectingObserver selecting(selection, observer);
  return WalkAreas(status, AreaWalkOptions{}, selecting);
}
