#include "host/listing_read_ahead.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dos/read_ahead.h"
#include "host/area_record.h"
#include "host/listing_path.h"

void ReadListingsAhead(const uint8_t* current, const RecordFile& areas, const StatusRecord& status,
                       int64_t* handed_through) {
  if (!ReadAheadWanted()) return;
  const uint8_t* at_position = nullptr;
  const int64_t after = static_cast<int64_t>(PeekBufferedRecords(areas, &at_position));
  const int64_t before = (at_position - current) / kAreaRecordBytes;  // `current` and the rest of its batch
  const int64_t index = areas.position / kAreaRecordBytes - before;
  const bool cut_by_buffer = before + after <= kListingsReadAhead;
  const int64_t end = index + std::min(before + after, 1 + kListingsReadAhead);
  const int64_t from = std::max(*handed_through, index);
  // Each hand-over wakes the threads, which costs the walk a system call, so
  // names go over in batches; the last areas buffered go however few.
  if (end - from < kListingsHandedAtOnce && !cut_by_buffer) return;
  std::vector<std::string> names;
  for (int64_t i = from; i < end; ++i) {
    AreaRecord area;
    std::memcpy(area.bytes, current + (i - index) * kAreaRecordBytes, kAreaRecordBytes);
    if (AreaFlags(area) != kSkippedAreaFlags) names.push_back(ResolveListingPath(area, status));
  }
  ReadAheadFiles(names);
  *handed_through = std::max(*handed_through, end);
}
