/*
 * Builds a listing's name from its area record, with the name's first character choosing the
 * directory.
 */
#include "host/listing_path.h"

#include "dos/dos_path.h"

namespace {

constexpr uint8_t kDataPathPrefix = 0x40;      // '@'
constexpr uint8_t kFallbackPathPrefix = 0x60;  // '`'
constexpr uint8_t kBasePathPrefix = 0x2B;      // '+'

}  // namespace

// Made once per area: built in one string.
Text ResolveListingPath(const AreaRecord& area, const StatusRecord& status) {
  const Text name = ListingName(area);
  Text path;
  path.reserve(kDosNameLimit + 4);
  // An empty name has no prefix to drop, and position 1 would lie past its end.
  size_t name_from = name.empty() ? 0 : 1;  // the prefix dropped
  switch (ListingPrefix(area)) {
    case kDataPathPrefix: path = DataPath(status); break;
    case kFallbackPathPrefix: path = FallbackPath(status); break;
    case kBasePathPrefix: path = BasePath(status); break;
    default:
      path = ListingDir(area);
      name_from = 0;
      break;
  }
  path.append(name, name_from);
  // Cut before the extension goes on, so the result can reach 79 + 4 = 83 characters.
  if (path.size() > kDosNameLimit) path.resize(kDosNameLimit);
  path += ".DIR";
  return path;
}
