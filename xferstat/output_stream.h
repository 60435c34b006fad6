#pragma once
// Where a format's bytes go: gathered in a buffer and handed on 64 KiB at a
// time to a writer (the output file, or a string in tests). The first
// failure is kept; later writes are dropped.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class OutputStream {
 public:
  // Writes all `size` bytes; returns 0 or an errno.
  using Writer = int (*)(void* context, const char* data, size_t size);
  OutputStream(Writer writer, void* context)
      : writer_(writer), context_(context), buffer_(new char[kCapacity]) {}
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Put(std::string_view bytes) {
    if (size_ + bytes.size() > kCapacity) {
      Flush();
      if (bytes.size() > kCapacity) {
        Hand(bytes.data(), bytes.size());
        return;
      }
    }
    std::memcpy(buffer_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    if (size_ >= kChunk) Flush();
  }
  void Put(char c) { Put(std::string_view(&c, 1)); }
  // Room for `size` bytes (at most kMaxReserve) written in place: write
  // them at the pointer returned, then Commit the end of what was written.
  char* Reserve(size_t size) {
    if (size_ + size > kCapacity) Flush();
    return buffer_.get() + size_;
  }
  void Commit(const char* end) {
    size_ = static_cast<size_t>(end - buffer_.get());
    if (size_ >= kChunk) Flush();
  }
  // Hands on what is buffered; returns the first errno met (0 = none).
  int Flush() {
    Hand(buffer_.get(), size_);
    size_ = 0;
    return error_;
  }

  static constexpr size_t kMaxReserve = 16 * 1024;

 private:
  static constexpr size_t kChunk = 64 * 1024;
  static constexpr size_t kCapacity = kChunk + kMaxReserve;

  void Hand(const char* data, size_t size) {
    if (size > 0 && error_ == 0) error_ = writer_(context_, data, size);
  }

  Writer writer_;
  void* context_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  int error_ = 0;
};

// A writer that appends to the std::string at `context`.
int AppendToString(void* context, const char* data, size_t size);
