#include "report/listing_short_name.h"

namespace {

constexpr size_t kNameLimit = 8;
constexpr size_t kExtensionLimit = 4;  // the dot and three characters

}  // namespace

Text ListingShortName(const Text& path) {
  size_t separator = path.find_last_of("\\/:");
  size_t start = separator == Text::npos ? 0 : separator + 1;
  size_t dot = path.find('.', start);
  if (dot == Text::npos) return CutText(path.substr(start), kNameLimit);
  return CutText(path.substr(start, dot - start), kNameLimit) +
         CutText(path.substr(dot), kExtensionLimit);
}
