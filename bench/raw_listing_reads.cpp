// The reference readers, on the system calls themselves: they are what the
// program's file layer is compared with, so they do not go through it.

#include "bench/raw_listing_reads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kPageSize = 4096;
constexpr size_t kTouchedOffset = 97;  // the uploader's length byte

}  // namespace

RawReadResult ReadListingsBuffered(const std::vector<std::string>& host_paths, size_t record_size) {
  RawReadResult result;
  // Page-aligned, as the reads are, so the system copies whole pages: a
  // buffer 8 or 16 bytes past a page boundary made every read about four
  // times slower here, and the floor must not depend on where malloc puts it.
  std::unique_ptr<uint8_t[]> storage(new uint8_t[kBufferSize + kPageSize]);
  uint8_t* buffer = storage.get() + (kPageSize - reinterpret_cast<uintptr_t>(storage.get()) % kPageSize) % kPageSize;
  for (const std::string& path : host_paths) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      result.ok = false;
      continue;
    }
    // File offsets of the chunk in the buffer and of the next byte to touch.
    uint64_t chunk_start = 0;
    uint64_t next_touch = kTouchedOffset;
    for (;;) {
      ssize_t n = ::read(fd, buffer, kBufferSize);
      if (n < 0) {
        result.ok = false;
        break;
      }
      if (n == 0) break;
      uint64_t chunk_end = chunk_start + static_cast<uint64_t>(n);
      for (; next_touch < chunk_end; next_touch += record_size) result.touched += buffer[next_touch - chunk_start];
      chunk_start = chunk_end;
    }
    result.records += static_cast<int64_t>(chunk_start / record_size);
    ::close(fd);
  }
  return result;
}

RawReadResult ReadListingsNaive(const std::vector<std::string>& host_paths, size_t record_size) {
  RawReadResult result;
  std::unique_ptr<uint8_t[]> record(new uint8_t[record_size]);
  for (const std::string& path : host_paths) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      result.ok = false;
      continue;
    }
    int64_t position = 0;
    for (;;) {
      struct stat st;
      if (::fstat(fd, &st) != 0) {
        result.ok = false;
        break;
      }
      if (position >= st.st_size) break;
      ssize_t n = ::read(fd, record.get(), record_size);
      if (n != static_cast<ssize_t>(record_size)) {
        if (n < 0) result.ok = false;
        break;
      }
      position += n;
      result.touched += record[kTouchedOffset];
      ++result.records;
    }
    ::close(fd);
  }
  return result;
}
