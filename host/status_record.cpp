/*
 * Decodes length-prefixed paths and a flag at fixed offsets of the status record.
 */
#include "host/status_record.h"

#include <algorithm>

Text StatusText(const StatusRecord& status, size_t offset) {
  // For the data path 6253 - 814 - 1 = 5438 bytes remain, so no length byte is cut.
  size_t length = std::min<size_t>(status.bytes[offset], kStatusRecordBytes - offset - 1);
  return Text(reinterpret_cast<const char*>(status.bytes + offset + 1), length);
}

Text BasePath(const StatusRecord& s) { return StatusText(s, kBasePathOffset); }
Text FallbackPath(const StatusRecord& s) { return StatusText(s, kFallbackPathOffset); }
Text DataPath(const StatusRecord& s) { return StatusText(s, kDataPathOffset); }
bool CheckDataPath(const StatusRecord& s) { return s.bytes[kCheckDataPathOffset] != 0; }
