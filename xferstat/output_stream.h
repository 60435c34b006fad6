#pragma once
// Where a format's bytes go: buffered, handed on 64 KiB at a time to a
// writer (the output file, or a string in tests). The first failure is
// kept; later writes are dropped.

#include <cstddef>
#include <string>
#include <string_view>

class OutputStream {
 public:
  // Writes all `size` bytes; returns 0 or an errno.
  using Writer = int (*)(void* context, const char* data, size_t size);
  OutputStream(Writer writer, void* context) : writer_(writer), context_(context) {}
  ~OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  void Put(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= kChunk) Flush();
  }
  void Put(char c) { pending_ += c; }
  // Hands on what is buffered; returns the first errno met (0 = none).
  int Flush();
  int error() const { return error_; }

 private:
  static constexpr size_t kChunk = 64 * 1024;
  Writer writer_;
  void* context_;
  std::string pending_;
  int error_ = 0;
};

// A writer that appends to the std::string at `context`.
int AppendToString(void* context, const char* data, size_t size);
