#pragma once
// The whole file base as a static site, from one walk: an index (totals,
// top uploaders, areas, links), a page per area read, a page per uploader,
// the duplicates, the lists of all uploaders and areas, the data files
// (csv, jsonl, json) and, in html, one stylesheet. Area pages are written as the walk
// reads them; uploader pages after it, from a spool of the entries.

#include <memory>

#include "xferstat/options.h"
#include "xferstat/selection.h"
#include "xferstat/site_markup.h"
#include "xferstat/site_output.h"
#include "xferstat/views.h"

// The view's Finish writes what the walk left to write; failures are kept
// in `site`. Its summary is the files view's.
// `form` (MakeSiteForm) writes the pages and outlives the view.
std::unique_ptr<ViewObserver> MakeSite(SiteOutput& site, const SiteForm& form, const Options& options,
                                       const Selection& selection);
