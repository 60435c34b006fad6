#include "xferstat/site_spool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  std::vector<uint64_t> seen(key_rows.size());
  std::string kept;               // this pass's rows, as met
  std::vector<uint32_t> kept_at;  // per rank of the pass, its row's offset in `kept`
  for (uint64_t low = 0; low < total; low += rows_per_pass_) {
    const uint64_t high = std::min<uint64_t>(total, low + rows_per_pass_);
    std::fill(seen.begin(), seen.end(), 0);
    kept.clear();
    kept_at.assign(high - low, 0);
    uint64_t found = 0;
    bool foreign = false;
    int err = ReadRows([&](const SpoolRow& r, std::string_view stored) {
      if (r.key >= key_rows.size()) {
        foreign = true;
        return false;
      }
      const uint64_t rank = first[r.key] + seen[r.key]++;
      if (rank >= low && rank < high) {
        kept_at[rank - low] = static_cast<uint32_t>(kept.size());
        kept.append(stored);
        ++found;
      }
      return found < high - low;
    });
    if (err != 0) return err;
    if (foreign || found < high - low) return EIO;
    for (uint64_t i = 0; i < high - low; ++i) {
      SpoolRow r;
      ParseRow(kept.data() + kept_at[i], kept.size() - kept_at[i], &r);
      r.readable_end = kept.data() + kept.size();
      row(r);
    }
  }
  return 0;
}
