#pragma once
// Every record of a record file, from the position to the end, in place.

#include <cstdint>

#include "dos/dos_files.h"

enum class RecordLoopEnd {
  End,              // the end of the file was reached
  SizeQueryFailed,  // the end-of-file test failed: *err holds the DOS error
  ReadFailed,       // a read failed or a last record was short: *err holds it
};

// Calls `visit(const uint8_t* first, size_t count)` for each run of whole
// records: the one just read and those already buffered behind it, which
// follow each other from `first`, so most records cost neither a test nor a
// read call. The records stay valid only during the visit.
template <class VisitRun>
RecordLoopEnd ReadEachRun(RecordFile& file, int* err, VisitRun&& visit) {
  for (;;) {
    bool at_end = false;
    if ((*err = AtEndOfFile(file, &at_end)) != 0) return RecordLoopEnd::SizeQueryFailed;
    if (at_end) return RecordLoopEnd::End;
    const uint8_t* record = nullptr;
    if ((*err = ReadRecordInPlace(file, &record)) != 0) return RecordLoopEnd::ReadFailed;
    const uint8_t* rest = nullptr;
    visit(record, 1 + TakeBufferedRecords(file, &rest));
  }
}

// Calls `visit(const uint8_t* record)` for each whole record, in place.
template <class Visit>
RecordLoopEnd ReadEachRecord(RecordFile& file, int* err, Visit&& visit) {
  const size_t size = file.record_size;
  return ReadEachRun(file, err, [&](const uint8_t* record, size_t count) {
    for (size_t i = 0; i < count; ++i, record += size) visit(record);
  });
}
