#include "host/listing_path.h"

#include "dos/dos_path.h"

namespace {

constexpr uint8_t kDataPathPrefix = 0x40;      // '@'
constexpr uint8_t kFallbackPathPrefix = 0x60;  // '`'
constexpr uint8_t kBasePathPrefix = 0x2B;      // '+'

}  // namespace

Text ResolveListingPath(const AreaRecord& area, const StatusRecord& status) {
  Text name = ListingName(area);
  Text without_prefix = name.empty() ? name : name.substr(1);
  Text base;
  switch (ListingPrefix(area)) {
    case kDataPathPrefix: base = DataPath(status) + without_prefix; break;
    case kFallbackPathPrefix: base = FallbackPath(status) + without_prefix; break;
    case kBasePathPrefix: base = BasePath(status) + without_prefix; break;
    default: base = ListingDir(area) + name; break;
  }
  return CutText(base, kDosNameLimit) + ".DIR";
}
