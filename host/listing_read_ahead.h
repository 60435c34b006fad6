#pragma once
// Hands the read-ahead the listings the walk will open next: the area being
// visited and those after it that FBOARDS.DAT's buffer already holds.

#include <cstdint>

#include "dos/dos_files.h"
#include "host/status_record.h"

// How many areas past the one being visited their listings are read ahead:
// enough that on small listings, where each costs a look-up and a read of
// its own, the disk always has work queued.
constexpr int64_t kListingsReadAhead = 256;
// How many listings at least are handed over at once while more are to come.
constexpr int64_t kListingsHandedAtOnce = 32;

// `current` is the area record being visited, in place in `areas`' buffer
// (the records from it to the position, and those buffered after, follow
// it); `handed_through` is the first area index not yet handed on, kept by
// the caller between calls. Does nothing unless read-ahead is wanted.
void ReadListingsAhead(const uint8_t* current, const RecordFile& areas, const StatusRecord& status,
                       int64_t* handed_through);
