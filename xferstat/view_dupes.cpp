// dupes: one small record per entry (dupe_names.h); the names found twice
// or more are written at the end, in byte order, each with its places in
// walk order.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "host/dir_entry.h"
#include "text/short_word.h"
#include "text/text_helpers.h"
#include "text/upper_word.h"
#include "xferstat/dupe_names.h"
#include "xferstat/key_table.h"
#include "xferstat/views.h"

namespace {

// The uploader of the record at `record`, upper-cased as UpperCase does,
// into `out` (room for kUploaderRoom rounded up to a word): a word at a
// time, the last bytes by two loads, never past the field.
std::string_view UploaderKey(const uint8_t* record, char* out) {
  const std::string_view field = FieldView(record, kUploaderOffset, kUploaderRoom);
  for (size_t i = 0; i < field.size(); i += 8) {
    const size_t n = field.size() - i < 8 ? field.size() - i : 8;
    uint64_t w;
    if (n == 8) {
      std::memcpy(&w, field.data() + i, 8);
    } else {
      w = LoadShortWord(field.data() + i, n);
    }
    w = UpperCaseWord(w);
    std::memcpy(out + i, &w, 8);
  }
  return std::string_view(out, field.size());
}

// An uploader field as it stands in the record, the length byte first, in
// words with zero after the field.
constexpr size_t kUploaderWords = (1 + kUploaderRoom + 7) / 8;
struct RawUploader {
  uint64_t words[kUploaderWords] = {};
  size_t count = 0;  // words that hold the field
};

RawUploader RawUploaderOf(const uint8_t* record) {
  const size_t length = std::min<size_t>(record[kUploaderOffset], kUploaderRoom);
  const char* field = reinterpret_cast<const char*>(record + kUploaderOffset);
  RawUploader raw;
  raw.count = (1 + length + 7) / 8;
  for (size_t i = 0; i < raw.count; ++i) {
    const size_t left = 1 + length - 8 * i;
    if (left >= 8) {
      std::memcpy(&raw.words[i], field + 8 * i, 8);
    } else {
      raw.words[i] = LoadShortWord(field + 8 * i, left);
    }
  }
  return raw;
}

class DupesView : public ViewObserver {
 public:
  explicit DupesView(ReportFormat& format) : format_(format) {}

  void AreaBegun(const AreaRef& area, int64_t, int64_t) override { area_started_ = false, pending_ = area; }

  void Entry(const AreaRef&, const EntryRecord& entry) override { Add(entry.bytes); }

  void Entries(const AreaRef&, const uint8_t* first, size_t count) override {
    for (size_t i = 0; i < count; ++i) Add(first + i * kDirEntryBytes);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, int64_t, int) override { problems_.Note(area, status); }

  void Finish() override {
    const RepeatedNames repeated = names_.Repeated();
    DupeGroup group;
    for (size_t g = 0; g < repeated.size(); ++g) {
      group.name.assign(names_[repeated.entries[repeated.starts[g]]].Name());
      group.places.clear();
      for (uint32_t i = repeated.starts[g]; i < repeated.starts[g + 1]; ++i) {
        const uint32_t n = repeated.entries[i];
        const DupeEntry& entry = names_[n];
        // The area is the last one whose first entry is at or before it.
        const size_t area =
            static_cast<size_t>(std::upper_bound(area_first_.begin(), area_first_.end(), n) - area_first_.begin()) - 1;
        const int64_t bytes = entry.blocks * kBlockBytes;
        group.places.push_back(
            DupePlace{areas_[area], uploaders_.entries()[static_cast<size_t>(entry.uploader)].first, bytes});
        // The totals are those of the duplicated entries alone.
        summary_.total_files += 1;
        summary_.total_bytes += bytes;
      }
      format_.DupeFound(group);
    }
    summary_.rows = static_cast<int64_t>(repeated.size());
    problems_.Write(format_);
    format_.End(summary_);
  }

 private:
  // The entry at `record`: its name, uploader and size kept.
  void Add(const uint8_t* record) {
    if (!area_started_) {
      areas_.push_back(pending_);
      area_first_.push_back(static_cast<uint32_t>(names_.size()));
      area_started_ = true;
    }
    const DupeNameKey key = DupeNameKeyOf(record);
    const int32_t uploader = UploaderIndex(record);
    DupeEntry& entry = names_.Add(key.Hash());
    key.WriteTo(&entry);
    entry.uploader = uploader;
    entry.blocks = static_cast<uint16_t>(record[kBlocksOffset] | record[kBlocksOffset + 1] << 8);
  }

  // The index of the record's uploader among those met: from the raw
  // fields met last, when this one is among them (comparing a few words
  // costs less than upper-casing, hashing and looking the name up).
  int32_t UploaderIndex(const uint8_t* record) {
    const RawUploader raw = RawUploaderOf(record);
    uint64_t hash = 0;
    for (size_t i = 0; i < raw.count; ++i) hash = (hash ^ raw.words[i]) * 0x9e3779b97f4a7c15ull;
    // Two places a field may be kept at, so that two fields met often do
    // not push each other out.
    const size_t at = static_cast<size_t>(hash >> (64 - kSeenBits)) & ~size_t{1};
    for (size_t way = at; way < at + 2; ++way) {
      const SeenUploader& seen = seen_[way];
      bool same = seen.index >= 0;
      for (size_t i = 0; same && i < raw.count; ++i) same = seen.raw.words[i] == raw.words[i];
      if (same) return seen.index;
    }
    char key_bytes[kUploaderRoom + 8];
    const std::string_view key = UploaderKey(record, key_bytes);
    int32_t& index = uploaders_.For(key, KeyHash(key));
    if (index == 0) index = static_cast<int32_t>(uploaders_.entries().size());
    SeenUploader& kept = seen_[seen_[at].index < 0 ? at : at + 1];
    kept.raw = raw;
    kept.index = index - 1;
    return kept.index;
  }

  struct SeenUploader {
    RawUploader raw;
    int32_t index = -1;  // -1: none yet
  };
  static constexpr int kSeenBits = 8;

  ReportFormat& format_;
  bool area_started_ = false;
  AreaRef pending_;
  std::vector<AreaRef> areas_;        // the areas that hold a selected entry
  std::vector<uint32_t> area_first_;  // the index of each one's first entry
  KeyTable<int32_t> uploaders_;       // 1 + the uploader's index, 0 while new
  std::array<SeenUploader, size_t{1} << kSeenBits> seen_{};
  DupeEntries names_;
  ProblemAreas problems_;
};

}  // namespace

std::unique_ptr<ViewObserver> MakeDupesView(ReportFormat& format) { return std::make_unique<DupesView>(format); }
