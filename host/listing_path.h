#pragma once
// Where an area's listing file lies.

#include "host/area_record.h"
#include "host/status_record.h"
#include "text/text_helpers.h"

// The base is ListingDir followed by ListingName; a name beginning with
// '@', '`' or '+' lies instead under DataPath, FallbackPath or BasePath (the
// prefix dropped). The base is cut to 79 characters, then ".DIR" follows.
Text ResolveListingPath(const AreaRecord& area, const StatusRecord& status);
