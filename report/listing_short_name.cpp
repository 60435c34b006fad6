/*
 * Cuts a path down to its short name by position alone, without touching the file system.
 */
#include "report/listing_short_name.h"

#include <algorithm>

namespace {

constexpr size_t kNameLimit = 8;
constexpr size_t kExtensionLimit = 4;  // the dot and three characters

}  // namespace

Text ListingShortName(std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  const size_t start = separator == std::string_view::npos ? 0 : separator + 1;
  // Searching from `start` keeps a dot in a directory name, as in A.B\UPLOADS.DIR, from ending the
  // name.
  const size_t dot = path.find('.', start);
  const size_t name_end = dot == std::string_view::npos ? path.size() : dot;
  Text out(path.substr(start, std::min(name_end - start, kNameLimit)));
  if (dot != std::string_view::npos) out += path.substr(dot, kExtensionLimit);
  return out;
}
