/*
 * Walks the area records already buffered, from the current one on, and hands the listing path of
 * each that is not flagged as skipped to `ReadAheadFile`. The caller keeps `handed_through`, the
 * first index not yet dealt with, so overlapping calls don't hand over the same record twice.
 */
#include "report/listing_read_ahead.h"

#include <algorithm>
#include <cstring>

#include "platform/read_ahead.h"
#include "report/area_record.h"
#include "report/listing_path.h"

void ReadListingsAhead(const uint8_t* current, const RecordFile& areas, const StatusRecord& status,
                       int64_t* handed_through) {
  if (!ReadAheadWanted()) return;
  const uint8_t* at_position = nullptr;
  const int64_t after = static_cast<int64_t>(PeekBufferedRecords(areas, &at_position));
  const int64_t before = (at_position - current) / kAreaRecordBytes;  // `current` and the rest of its batch
  // With the position at record 10 and `before` 3, `current` is record 7.
  const int64_t index = areas.position / kAreaRecordBytes - before;
  const int64_t end = index + std::min(before + after, 1 + kListingsReadAhead);
  for (int64_t i = std::max(*handed_through, index); i < end; ++i) {
    AreaRecord area;
    std::memcpy(area.bytes, current + (i - index) * kAreaRecordBytes, kAreaRecordBytes);
    if (AreaFlags(area) != kSkippedAreaFlags) ReadAheadFile(ResolveListingPath(area, status));
  }
  *handed_through = std::max(*handed_through, end);
}
