#include "report/area_heading.h"

namespace {

void AppendHeadingStart(Text& out, int group, int area_number) {
  out += "Group #";
  out += NumberToText(group);
  out += " Area #";
  out += NumberToText(area_number);
  out += ' ';
}

}  // namespace

// Made once per area: built in one string, the title's colour codes left
// out as it is appended.
Text AreaHeading(int group, int16_t area_number, const AreaRecord& area) {
  const Text title = AreaTitle(area);
  Text out;
  out.reserve(32 + title.size());
  AppendHeadingStart(out, group, static_cast<int>(area_number));
  AppendWithoutColourCodes(out, title);
  return out;
}

Text AreaHeading(int group, int area_number, const Text& plain_title) {
  Text out;
  out.reserve(32 + plain_title.size());
  AppendHeadingStart(out, group, area_number);
  out += plain_title;
  return out;
}
