#include "report/area_heading.h"

Text AreaHeading(int group, int16_t area_number, const AreaRecord& area) {
  return AreaHeading(group, static_cast<int>(area_number), StripColourCodes(AreaTitle(area)));
}

Text AreaHeading(int group, int area_number, const Text& plain_title) {
  return "Group #" + NumberToText(group) + " Area #" + NumberToText(area_number) + " " + plain_title;
}
