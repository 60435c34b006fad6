#include "report/area_heading.h"

Text AreaHeading(int group, int16_t area_number, const AreaRecord& area) {
  return "Group #" + NumberToText(group) + " Area #" + NumberToText(area_number) + " " +
         StripColourCodes(AreaTitle(area));
}
