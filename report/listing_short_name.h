#pragma once
// The name and extension of a listing path, as DOS splits a path; the
// messages about a listing show this, never its directory.

#include "text/text_helpers.h"

// The directory part ends at the last '\', '/' or ':' (a host path's
// directories end at '/', as a DOS path's do at '\'); the name runs from there
// to the first '.' after it (at most 8 characters kept) and the extension
// is the rest from that dot on (at most 4 characters kept, the dot
// included). Returns name and extension joined, e.g. UPLOADS.DIR.
Text ListingShortName(std::string_view path);
