#include "xferstat/output_stream.h"

int OutputStream::Flush() {
  if (!pending_.empty() && error_ == 0) error_ = writer_(context_, pending_.data(), pending_.size());
  pending_.clear();
  return error_;
}

int AppendToString(void* context, const char* data, size_t size) {
  static_cast<std::string*>(context)->append(data, size);
  return 0;
}
