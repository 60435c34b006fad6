#pragma once
// A check of a page the html format wrote, for tests and the fuzz target:
// every '<' opens or closes an element the writer makes, with only the
// attributes it writes, each value double-quoted; every '&' begins one of
// the references the escaping writes. Host text that slipped through
// unescaped fails it.

#include <string>
#include <string_view>

// True when `page` passes; otherwise false with the first fault and its
// offset in `why`. A `site_page` may also hold links (<a>, <nav>, lists) and
// link its stylesheet, each href relative: no scheme, no leading '/'.
bool HtmlPageIsClean(std::string_view page, std::string* why, bool site_page = false);
