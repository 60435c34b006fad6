#pragma once
// How an area is named: its heading, from its number within its group
// (host/area_numbering.h) and its title.

#include <cstdint>

#include "host/area_numbering.h"
#include "host/area_record.h"
#include "text/text_helpers.h"

// "Group #g Area #n " and the title without its colour codes.
Text AreaHeading(int group, int16_t area_number, const AreaRecord& area);
// The same from a title whose colour codes are already removed.
Text AreaHeading(int group, int area_number, const Text& plain_title);
