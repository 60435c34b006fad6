#pragma once
// How an area is named: its number within its group, counted over every
// record of FBOARDS.DAT (skipped areas too), and its heading.

#include <cstdint>

#include "host/area_record.h"
#include "text/text_helpers.h"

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

// "Group #g Area #n " and the title without its colour codes.
Text AreaHeading(int group, int16_t area_number, const AreaRecord& area);
// The same from a title whose colour codes are already removed.
Text AreaHeading(int group, int area_number, const Text& plain_title);
