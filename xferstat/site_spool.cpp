#include "xferstat/site_spool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/descriptor_write.h"
#include "platform/site_tree.h"
#include "host/dir_entry.h"
#include "xferstat/views.h"

// A row: key (4 bytes), area (4), blocks (2), the file name's length byte
// and characters, the description's. Numbers as this machine holds them:
// the file lives as long as the run.
namespace {

constexpr size_t kFixedBytes = 10;
constexpr size_t kBufferBytes = 1 << 20;
// The longest row: a record's name and description at their longest.
constexpr size_t kLongestRow = kFixedBytes + 2 + kFileNameRoom + kDescriptionRoom;

// The row that starts at `at`, of `size` bytes at most; its length, or 0
// when it does not end within them.
size_t ParseRow(const char* at, size_t size, SpoolRow* row) {
  if (size < kFixedBytes + 1) return 0;
  std::memcpy(&row->key, at, 4);
  std::memcpy(&row->area, at + 4, 4);
  uint16_t blocks;
  std::memcpy(&blocks, at + 8, 2);
  row->bytes = int64_t{blocks} * kBlockBytes;
  size_t name = static_cast<unsigned char>(at[kFixedBytes]);
  size_t at_description = kFixedBytes + 1 + name;
  if (size < at_description + 1) return 0;
  size_t description = static_cast<unsigned char>(at[at_description]);
  size_t end = at_description + 1 + description;
  if (size < end) return 0;
  row->name = std::string_view(at + kFixedBytes + 1, name);
  row->description = std::string_view(at + at_description + 1, description);
  return end;
}

}  // namespace

EntrySpool::~EntrySpool() { CloseSiteFile(fd_); }

int EntrySpool::Open(SiteTree& tree) {
  buffer_.reserve(kBufferBytes + 256);
  return OpenSiteScratch(tree, &fd_);
}

void EntrySpool::Add(uint32_t key, uint32_t area, const uint8_t* record) {
  char fixed[kFixedBytes];
  std::memcpy(fixed, &key, 4);
  std::memcpy(fixed + 4, &area, 4);
  fixed[8] = static_cast<char>(record[kBlocksOffset]);
  fixed[9] = static_cast<char>(record[kBlocksOffset + 1]);
  buffer_.append(fixed, kFixedBytes);
  std::string_view name = FieldView(record, kFileNameOffset, kFileNameRoom);
  std::string_view description = FieldView(record, kDescriptionOffset, kDescriptionRoom);
  buffer_ += static_cast<char>(name.size());
  buffer_ += name;
  buffer_ += static_cast<char>(description.size());
  buffer_ += description;
  if (key >= key_bytes_.size()) key_bytes_.resize(key + 1);
  key_bytes_[key] += kFixedBytes + 2 + name.size() + description.size();
  if (buffer_.size() >= kBufferBytes) FlushBuffer();
}

int EntrySpool::FlushBuffer() {
  if (error_ == 0 && !buffer_.empty()) error_ = fd_ < 0 ? EBADF : WriteAllToDescriptor(fd_, buffer_.data(), buffer_.size());
  size_ += buffer_.size();
  buffer_.clear();
  return error_;
}

template <class RowFn>
int EntrySpool::ReadRows(RowFn&& row) {
  if (FlushBuffer() != 0) return error_;
  std::string chunk(kBufferBytes, '\0');
  uint64_t offset = 0;
  size_t carried = 0;  // bytes of a row cut by the chunk's end, at its start
  while (offset < size_) {
    size_t got = 0;
    if (int err = ReadScratchAt(fd_, chunk.data() + carried, chunk.size() - carried, offset, &got); err != 0)
      return err;
    if (got == 0) return EIO;  // the file is shorter than what was written to it
    offset += got;
    size_t have = carried + got, at = 0;
    SpoolRow r;
    r.readable_end = chunk.data() + chunk.size();
    while (size_t length = ParseRow(chunk.data() + at, have - at, &r)) {
      if (!row(r, std::string_view(chunk.data() + at, length))) return 0;
      at += length;
    }
    carried = have - at;
    std::memmove(chunk.data(), chunk.data() + at, carried);
  }
  return carried == 0 ? 0 : EIO;
}

int EntrySpool::ForEach(const std::function<void(const SpoolRow&)>& row) {
  return ReadRows([&](const SpoolRow& r, std::string_view) {
    row(r);
    return true;
  });
}

int EntrySpool::ForEachByKey(const std::vector<uint64_t>& key_rows, const std::function<void(const SpoolRow&)>& row) {
  std::vector<uint64_t> first(key_rows.size());  // each key's first rank
  uint64_t total = 0;
  for (size_t k = 0; k < key_rows.size(); ++k) {
    first[k] = total;
    total += key_rows[k];
  }
  auto bytes_of = [&](size_t k) { return k < key_bytes_.size() ? key_bytes_[k] : 0; };
  // The passes: whole keys [key, end_key) while they fit, or a run of the
  // rows of one key too large for a pass, which fit whatever their length.
  struct Pass {
    uint64_t low, high;  // ranks
    size_t key, end_key;
  };
  const size_t most_rows = std::max<size_t>(1, std::min(rows_per_pass_, bytes_per_pass_ / kLongestRow));
  std::vector<Pass> passes;
  uint64_t pass_rows = 0, pass_bytes = 0, most_bytes = 0;
  for (size_t k = 0; k < key_rows.size(); ++k) {
    if (key_rows[k] == 0) continue;
    const uint64_t bytes = bytes_of(k);
    if (pass_rows > 0 && (pass_rows + key_rows[k] > rows_per_pass_ || pass_bytes + bytes > bytes_per_pass_)) {
      most_bytes = std::max(most_bytes, pass_bytes);
      pass_rows = pass_bytes = 0;
    }
    if (key_rows[k] <= rows_per_pass_ && bytes <= bytes_per_pass_) {
      if (pass_rows == 0) passes.push_back(Pass{first[k], first[k], k, k});
      passes.back().high += key_rows[k];
      passes.back().end_key = k + 1;
      pass_rows += key_rows[k];
      pass_bytes += bytes;
      continue;
    }
    for (uint64_t at = 0; at < key_rows[k]; at += most_rows)
      passes.push_back(Pass{first[k] + at, first[k] + std::min<uint64_t>(key_rows[k], at + most_rows), k, k + 1});
    most_bytes = std::max<uint64_t>(most_bytes, std::min<uint64_t>(bytes, uint64_t{most_rows} * kLongestRow));
  }
  most_bytes = std::max(most_bytes, pass_bytes);

  // A pass's rows are laid out in rank order as they are met: each key has
  // its run of the buffer, and a key's rows come in the order added. The
  // rows are then read from start to end.
  std::unique_ptr<char[]> kept(new char[most_bytes + 1]);
  std::vector<uint64_t> seen(key_rows.size()), at(key_rows.size()), end(key_rows.size());
  for (const Pass& pass : passes) {
    std::fill(seen.begin(), seen.end(), 0);
    uint64_t used = 0;
    for (size_t k = pass.key; k < pass.end_key; ++k) {
      at[k] = used;
      used = pass.end_key - pass.key == 1 ? most_bytes : used + bytes_of(k);
      end[k] = used;
    }
    uint64_t found = 0, filled = 0;
    bool foreign = false;
    int err = ReadRows([&](const SpoolRow& r, std::string_view stored) {
      if (r.key >= key_rows.size()) {
        foreign = true;
        return false;
      }
      const uint64_t rank = first[r.key] + seen[r.key]++;
      if (rank >= pass.low && rank < pass.high) {
        if (end[r.key] - at[r.key] < stored.size()) {
          foreign = true;  // more bytes than the key's rows were added with
          return false;
        }
        std::memcpy(kept.get() + at[r.key], stored.data(), stored.size());
        at[r.key] += stored.size();
        filled += stored.size();
        ++found;
      }
      return found < pass.high - pass.low;
    });
    if (err != 0) return err;
    if (foreign || found < pass.high - pass.low) return EIO;
    // Whole keys fill their runs exactly; one key's rows fill its run's start.
    const uint64_t length = pass.end_key - pass.key == 1 ? filled : used;
    if (filled != length) return EIO;
    SpoolRow r;
    r.readable_end = kept.get() + most_bytes + 1;
    for (uint64_t offset = 0; offset < length;) {
      const size_t size = ParseRow(kept.get() + offset, length - offset, &r);
      if (size == 0) return EIO;
      row(r);
      offset += size;
    }
  }
  return 0;
}
