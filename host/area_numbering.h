#pragma once
// An area's number within its group, counted over every record of
// FBOARDS.DAT in file order, skipped areas too.

#include <cstdint>

constexpr int kAreaGroupCount = 128;

// The last number given in each group; -1 before its first area.
struct AreaNumbering {
  int16_t last[kAreaGroupCount];
  AreaNumbering() {
    for (int16_t& n : last) n = -1;
  }
};

// The number of the next area of `group` in file order.
inline int16_t NextAreaNumber(AreaNumbering& numbering, int group) { return ++numbering.last[group]; }
