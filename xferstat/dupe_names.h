#pragma once
// The entries dupes has met, in the order met, each a small record: the
// upper-cased name inline (a DOS name is at most 12 bytes), its uploader
// and its size. Beside them each entry's hash and index go to one of 64
// lists, chosen by the hash's top bits: few enough that the end of every
// list stays in the processor's nearest cache while the walk adds to them.
// The names met more than once are found at the end, one list at a time,
// through a filter and a table of the list's own, so that no entry of the
// walk waits for memory at random and no table is rebuilt as it grows.
// About 28 bytes an entry.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/dir_entry.h"
#include "text/upper_word.h"
#include "xferstat/flat_array.h"

struct DupeEntry {
  char name[kFileNameRoom] = {};  // zero after `length` bytes
  int32_t uploader = 0;           // an index of the caller's
  uint16_t blocks = 0;
  uint8_t length = 0;

  std::string_view Name() const { return std::string_view(name, length); }
};

// The name of an entry as dupes compares it: upper-cased as UpperCaseByte
// does, at most kFileNameRoom bytes as FieldView takes it; as the two words
// of the record's first 16 bytes, the length byte first and zero after the
// name.
struct DupeNameKey {
  uint64_t low = 0;   // the length and the name's first 7 bytes
  uint64_t high = 0;  // the name's bytes 8 to 12

  uint64_t Hash() const {
    uint64_t h = (low ^ 0x9e3779b97f4a7c15ull) * 0xff51afd7ed558ccdull;
    h = (h ^ high) * 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    return h ^ (h >> 29);
  }
  // The name's bytes are the words' bytes 1 to 12, made by shifts (a copy
  // through memory would read back bytes just written, which stalls).
  void WriteTo(DupeEntry* entry) const {
    const uint64_t first = low >> 8 | high << 56;
    const auto last = static_cast<uint32_t>(high >> 8);
    std::memcpy(entry->name, &first, 8);
    std::memcpy(entry->name + 8, &last, 4);
    entry->length = static_cast<uint8_t>(low);
  }
};

// The key of the entry whose record is at `record`. Reads the record's
// first 16 bytes: its name field and three bytes past it.
inline DupeNameKey DupeNameKeyOf(const uint8_t* record) {
  static_assert(kFileNameOffset == 0 && kFileNameRoom == 12, "the length byte and the name are two words");
  const size_t length = record[0] < kFileNameRoom ? record[0] : kFileNameRoom;
  DupeNameKey key;
  std::memcpy(&key.low, record, 8);
  std::memcpy(&key.high, record + 8, 8);
  const size_t kept = length + 1;  // the length byte and the name
  key.low = (UpperCaseWord(key.low) & (kept >= 8 ? ~0ull : (1ull << 8 * kept) - 1) & ~0xffull) | length;
  key.high = kept > 8 ? UpperCaseWord(key.high) & ((1ull << 8 * (kept - 8)) - 1) : 0;
  return key;
}

// The names met more than once, in byte order: group g is the entries
// (indices, in the order met) entries[starts[g]] to entries[starts[g + 1]].
struct RepeatedNames {
  std::vector<uint32_t> entries;
  std::vector<uint32_t> starts;  // one more than there are groups

  size_t size() const { return starts.empty() ? 0 : starts.size() - 1; }
};

class DupeEntries {
 public:
  // Keeps the next entry, whose name's hash is `hash`, and returns it for
  // the caller to fill in, every field (in place: a record built elsewhere
  // and copied would be read back from memory just written). Equal names
  // must have equal hashes; unequal ones may too.
  DupeEntry& Add(uint64_t hash);

  size_t size() const { return entries_.size(); }
  const DupeEntry& operator[](size_t i) const { return entries_[i]; }

  RepeatedNames Repeated() const;

 private:
  struct Hashed {
    uint32_t hash;  // the hash's low bits
    uint32_t entry;
  };
  static constexpr int kListBits = 6;
  static constexpr size_t kChunkHashes = 63;
  struct Chunk {  // a part of a list, full but for the list's last
    uint32_t next;  // the next chunk's index + 1, 0 for none
    Hashed hashed[kChunkHashes];
  };
  struct List {
    uint32_t first = 0;  // chunk index + 1, 0 for none
    uint32_t last = 0;
    uint32_t count = 0;  // in the last chunk, kept here so that adding reads no chunk
    uint32_t size = 0;   // in all
  };

  FlatArray<DupeEntry> entries_;
  FlatArray<Chunk> chunks_;
  std::array<List, size_t{1} << kListBits> lists_{};
};
