/*
 * Gathers a stream's output in memory; its constant 0 reports no failure.
 */
#include "xferstat/output_stream.h"

#include <string>

int AppendToString(void* context, const char* data, size_t size) {
  static_cast<std::string*>(context)->append(data, size);
  return 0;
}
