#pragma once
// The selected entries of a walk, kept in a scratch file and given back
// grouped by uploader key, for the uploader pages. A pass reads the file
// from start to end and keeps only the rows of a run of ranks (rank: key
// first, then the order added): whole keys while their rows fit in
// `bytes_per_pass` (their sizes are counted as they are added), a key too
// large for one pass in runs of rows; never more than `rows_per_pass` rows.
// Memory stays within one pass's bytes, reserved once, however many entries
// the walk met.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct SiteTree;

struct SpoolRow {
  uint32_t key = 0;   // the uploader key's index
  uint32_t area = 0;  // the area's index
  int64_t bytes = 0;
  std::string_view name;
  std::string_view description;
  const char* readable_end = nullptr;  // the bytes after the fields, up to here, may be read
};

class EntrySpool {
 public:
  static constexpr size_t kBytesPerPass = 24 << 20;
  explicit EntrySpool(size_t rows_per_pass = SIZE_MAX, size_t bytes_per_pass = kBytesPerPass)
      : rows_per_pass_(rows_per_pass), bytes_per_pass_(bytes_per_pass) {}
  ~EntrySpool();
  EntrySpool(const EntrySpool&) = delete;
  EntrySpool& operator=(const EntrySpool&) = delete;

  // Returns 0 or an errno.
  int Open(SiteTree& tree);
  // The entry of `record` (a listing's 147 bytes) for key `key` in area `area`.
  void Add(uint32_t key, uint32_t area, const uint8_t* record);
  // Every row, key 0 first; of one key, in the order added. `key_rows[k]` is
  // the number of rows added for key k. Returns 0 or the first errno.
  int ForEachByKey(const std::vector<uint64_t>& key_rows, const std::function<void(const SpoolRow&)>& row);
  // Every row in the order added.
  int ForEach(const std::function<void(const SpoolRow&)>& row);

 private:
  // Reads the file from its start, each row to `row` with the bytes it was
  // stored as, until `row` returns false. Returns 0 or an errno.
  template <class RowFn>
  int ReadRows(RowFn&& row);
  int FlushBuffer();

  size_t rows_per_pass_;
  size_t bytes_per_pass_;
  std::vector<uint64_t> key_bytes_;  // bytes of the rows added, by key
  int fd_ = -1;
  int error_ = 0;
  uint64_t size_ = 0;  // bytes in the file
  std::string buffer_;
};
