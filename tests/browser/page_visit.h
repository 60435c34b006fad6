#pragma once
// One page loaded in the headless browser at one window size: what it logged,
// what it fetched, what its DOM holds, and a screenshot.

#include <string>
#include <vector>

#include "tests/browser/headless_browser.h"

struct PageVisit {
  std::vector<std::string> console_errors;  // console errors, exceptions, errors the browser logged
  std::vector<std::string> requests;        // every URL fetched but the page's own
  // From the DOM, read by the browser: counts of table rows ("rows"), chart
  // bars ("bars"), charts with a <title> and aria-label ("charts"), tables;
  // "unexpected": elements and attributes the page's writer never makes;
  // "text": the page's text; "page_width": the width of the laid-out page.
  nlohmann::json dom;
  // The page's "background" and "text" colours in print, asked for with a
  // dark colour scheme ("rgb(255, 255, 255)" is white).
  nlohmann::json print;
};

// Opens `html_path` in a new tab of `width` x `height` CSS pixels (a phone's
// viewport when narrower than 600), waits for its load event, reads its DOM,
// writes a PNG of the window to `screenshot_path`, and reads its print colours.
bool VisitPage(HeadlessBrowser& browser, const std::string& html_path, int width, int height,
               const std::string& screenshot_path, PageVisit& visit, std::string& error);
