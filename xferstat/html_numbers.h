#pragma once
// Numbers and sizes as the web page shows them.

#include <cstddef>
#include <cstdint>
#include <string>

// Decimal digits in groups of three: 1234567 -> "1,234,567".
std::string WithThousands(uint64_t value);
// The room of the longest text PutWithThousands or PutFormatSize writes.
constexpr size_t kFormattedNumberRoom = 40;
// The same written at `p`; returns the end.
char* PutWithThousands(char* p, uint64_t value);

// The largest binary unit (B, KB, MB or GB) that `bytes` reaches: its
// name and the bytes in one of it.
struct SizeUnit {
  int index = 0;  // 0 for B up to 3 for GB
  uint64_t scale = 1;
  const char* name = "B";
};
SizeUnit LargestSizeUnit(uint64_t bytes);

// A size in binary units (1 KB = 1024 bytes): "0 B", "512 B", "1.5 KB",
// "12 KB", "1,023 KB", "1 MB", "8,192 GB". Below 10 of a unit it keeps one
// decimal (dropped when it is 0); a figure that would round to 1024 of a unit
// is shown in the next one.
std::string FormatSize(uint64_t bytes);
char* PutFormatSize(char* p, uint64_t bytes);

// "1 file", "1,234 files": a count with its noun, singular for one.
std::string CountWithNoun(uint64_t count, const char* singular, const char* plural);

// "12 files, 1.5 MB (1,572,864 bytes)": the exact bytes only from 1 KB on.
std::string FilesAndSizeText(int64_t files, int64_t bytes);
