// dupes: one small record per distinct file name (dupe_names.h); the
// names found twice or more are written at the end, in byte order.

#include <algorithm>
#include <vector>

#include "host/dir_entry.h"
#include "text/text_helpers.h"
#include "xferstat/dupe_names.h"
#include "xferstat/key_table.h"
#include "xferstat/views.h"

namespace {

// A field upper-cased as UpperCase does, into `out` (room for `room`).
std::string_view UpperCaseField(const uint8_t* record, size_t offset, size_t room, char* out) {
  const std::string_view field = FieldView(record, offset, room);
  for (size_t i = 0; i < field.size(); ++i) out[i] = static_cast<char>(UpperCaseByte(static_cast<uint8_t>(field[i])));
  return std::string_view(out, field.size());
}

// A place after a name's first: in a list of their own, each name's
// newest first (put back in walk order when written).
struct MorePlace {
  int32_t area = 0;      // index into the areas seen
  int32_t uploader = 0;  // index into the uploaders seen
  uint16_t blocks = 0;
  int32_t next = -1;
};

class DupesView : public ViewObserver {
 public:
  explicit DupesView(ReportFormat& format) : format_(format) {}

  void AreaBegun(const AreaRef& area, int64_t, int64_t) override { area_started_ = false, pending_ = area; }

  void Entry(const AreaRef&, const EntryRecord& entry) override {
    NameKey key;
    KeyOf(entry.bytes, &key);
    Add(entry.bytes, key);
  }

  // A read's worth of entries: each name's slot is asked for kAhead
  // entries before its look-up, so a host of a million names does not wait
  // for memory once per name.
  void Entries(const AreaRef&, const uint8_t* first, size_t count) override {
    constexpr size_t kAhead = 8;
    NameKey keys[kAhead];
    const auto fetch = [&](size_t i) {
      NameKey& key = keys[i % kAhead];
      KeyOf(first + i * kDirEntryBytes, &key);
      names_.Prefetch(key.hash);
    };
    for (size_t i = 0; i < count && i < kAhead; ++i) fetch(i);
    for (size_t i = 0; i < count; ++i) {
      const NameKey key = keys[i % kAhead];
      if (i + kAhead < count) fetch(i + kAhead);
      Add(first + i * kDirEntryBytes, key);
    }
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t, int) override { problems_.Note(area, status); }

  void Finish() override {
    std::vector<uint32_t> found;
    for (size_t i = 0; i < names_.size(); ++i)
      if (names_[i].more >= 0) found.push_back(static_cast<uint32_t>(i));
    std::sort(found.begin(), found.end(), [this](uint32_t a, uint32_t b) { return names_[a].Name() < names_[b].Name(); });
    DupeGroup group;
    std::vector<int32_t> later;  // a name's further places, newest first
    for (uint32_t n : found) {
      const DupeName& record = names_[n];
      group.name.assign(record.Name());
      group.places.clear();
      Add(group, record.area, record.uploader, record.blocks);
      later.clear();
      for (int32_t i = record.more; i >= 0; i = more_[static_cast<size_t>(i)].next) later.push_back(i);
      for (auto i = later.rbegin(); i != later.rend(); ++i) {
        const MorePlace& p = more_[static_cast<size_t>(*i)];
        Add(group, p.area, p.uploader, p.blocks);
      }
      // The totals are those of the duplicated entries alone.
      for (const DupePlace& p : group.places) {
        summary_.total_files += 1;
        summary_.total_bytes += p.bytes;
      }
      format_.DupeFound(group);
    }
    summary_.rows = static_cast<int64_t>(found.size());
    problems_.Write(format_);
    format_.End(summary_);
  }

 private:
  // An entry's file name, upper-cased, and its hash.
  struct NameKey {
    char bytes[kFileNameRoom];
    uint8_t length = 0;
    uint64_t hash = 0;
    std::string_view Name() const { return std::string_view(bytes, length); }
  };
  static void KeyOf(const uint8_t* record, NameKey* key) {
    key->length = static_cast<uint8_t>(UpperCaseField(record, kFileNameOffset, kFileNameRoom, key->bytes).size());
    key->hash = KeyHash(key->Name());
  }

  // The entry at `record`, whose name's key is `key`: a new name, or one
  // more place of a name met before.
  void Add(const uint8_t* record, const NameKey& key) {
    if (!area_started_) {
      areas_.push_back(pending_);
      area_started_ = true;
    }
    char uploader_key[kUploaderRoom];
    const std::string_view uploader = UpperCaseField(record, kUploaderOffset, kUploaderRoom, uploader_key);
    int32_t& uploader_index = uploaders_.For(uploader, KeyHash(uploader));
    if (uploader_index == 0) uploader_index = static_cast<int32_t>(uploaders_.entries().size());
    const uint16_t blocks = static_cast<uint16_t>(record[kBlocksOffset] | record[kBlocksOffset + 1] << 8);
    DupeName first;
    first.blocks = blocks;
    first.area = static_cast<int32_t>(areas_.size() - 1);
    first.uploader = uploader_index - 1;
    bool made = false;
    DupeName& name = names_.For(key.Name(), key.hash, first, &made);
    if (made) return;
    more_.push_back(MorePlace{first.area, first.uploader, blocks, name.more});
    name.more = static_cast<int32_t>(more_.size() - 1);
  }

  void Add(DupeGroup& group, int32_t area, int32_t uploader, uint16_t blocks) {
    group.places.push_back(DupePlace{areas_[static_cast<size_t>(area)],
                                     uploaders_.entries()[static_cast<size_t>(uploader)].first, blocks * kBlockBytes});
  }

  ReportFormat& format_;
  bool area_started_ = false;
  AreaRef pending_;
  std::vector<AreaRef> areas_;  // the areas that hold a selected entry
  KeyTable<int32_t> uploaders_;  // 1 + the uploader's index, 0 while new
  DupeNames names_;
  FlatArray<MorePlace> more_;
  ProblemAreas problems_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeDupesView(ReportFormat& format) { return std::make_unique<DupesView>(format); }
