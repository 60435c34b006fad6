#pragma once
// Every record of a record file, from the position to the end, in place.

#include <cstdint>

#include "platform/dos_files.h"

enum class RecordLoopEnd {
  End,              // the end of the file was reached
  SizeQueryFailed,  // the end-of-file test failed: *err holds the DOS error
  ReadFailed,       // a read failed or a last record was short: *err holds it
};

// Calls `visit(const uint8_t* record)` for each whole record. The records
// already buffered behind a read are taken with it, so most records cost
// neither a test nor a read call. A record stays valid only during its visit.
template <class Visit>
RecordLoopEnd ReadEachRecord(RecordFile& file, int* err, Visit&& visit) {
  for (;;) {
    bool at_end = false;
    if ((*err = AtEndOfFile(file, &at_end)) != 0) return RecordLoopEnd::SizeQueryFailed;
    if (at_end) return RecordLoopEnd::End;
    const uint8_t* record = nullptr;
    if ((*err = ReadRecordInPlace(file, &record)) != 0) return RecordLoopEnd::ReadFailed;
    const uint8_t* rest = nullptr;
    size_t count = 1 + TakeBufferedRecords(file, &rest);
    for (size_t i = 0; i < count; ++i, record += file.record_size) visit(record);
  }
}
