#pragma once
// The two reference readers the report phase is measured against, straight
// on the system calls: the floor (64 KiB read()s) and the naive way (a size
// query and one read() per record). Both touch every record.

#include <cstdint>
#include <string>
#include <vector>

struct RawReadResult {
  int64_t records = 0;
  uint64_t touched = 0;  // sum of one byte of every record, so no read is optimised away
  bool ok = true;        // false when a file could not be opened or read
};

// Reads every file with read() into one 64 KiB buffer and touches each
// whole record's uploader length byte.
RawReadResult ReadListingsBuffered(const std::vector<std::string>& host_paths, size_t record_size);
// Before every record asks the file's size (fstat), then read()s the one
// record; stops at the first short read.
RawReadResult ReadListingsNaive(const std::vector<std::string>& host_paths, size_t record_size);
