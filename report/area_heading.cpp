#include "report/area_heading.h"

Text AreaHeading(int group, int16_t area_number, const AreaRecord& area) {
  return AreaHeading(group, static_cast<int>(area_number), StripColourCodes(AreaTitle(area)));
}

// Made once per area: built in one string.
Text AreaHeading(int group, int area_number, const Text& plain_title) {
  Text out;
  out.reserve(32 + plain_title.size());
  out += "Group #";
  out += NumberToText(group);
  out += " Area #";
  out += NumberToText(area_number);
  out += ' ';
  out += plain_title;
  return out;
}
