#pragma once
// The file names dupes has met, each once: a flat array of small records
// (the name's bytes inline, as a DOS name is at most 12) and a table of
// 4-byte slots over them, whose spare high bits hold part of the hash so
// that a probe rarely reads a record that is not the one looked for. About
// 35 bytes a name at any count, where a string and a node per name cost
// three to four times that.

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/dir_entry.h"
#include "xferstat/flat_array.h"

struct DupeName {
  char name[kFileNameRoom];
  uint8_t length = 0;
  uint16_t blocks = 0;    // of the first place
  int32_t area = 0;       // the first place's area, an index of the caller's
  int32_t uploader = 0;   // the first place's uploader, an index of the caller's
  int32_t more = -1;      // the caller's list of further places, or -1

  std::string_view Name() const { return std::string_view(name, length); }
};

class DupeNames {
 public:
  // The record of `name` (at most kFileNameRoom bytes, as compared; its
  // KeyHash is `hash`), made with `first` as its place when new; `*made`
  // tells which.
  DupeName& For(std::string_view name, uint64_t hash, const DupeName& first, bool* made);
  // Asks the processor for the slot a look-up of `hash` begins at, so that
  // look-ups made a few names later do not wait for memory one by one.
  void Prefetch(uint64_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

  size_t size() const { return names_.size(); }
  const DupeName& operator[](size_t i) const { return names_[i]; }

 private:
  void Grow();
  uint32_t Tag(uint64_t hash) const;

  FlatArray<DupeName> names_;
  std::vector<uint32_t> slots_;  // 0: empty; else the index + 1 in the low bits, a tag above
  int index_bits_ = 0;           // slots_.size() is 1 << index_bits_
};
