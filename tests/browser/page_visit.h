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
  // bars ("bars"), charts (figures of <svg>s with a <title> and aria-label,
  // "charts"), tables;
  // "unexpected": elements and attributes the page's writer never makes;
  // "text": the page's text; "page_width": the width of the laid-out page.
  nlohmann::json dom;
  // The page's "background" and "text" colours in print, asked for with a
  // dark colour scheme ("rgb(255, 255, 255)" is white).
  nlohmann::json print;
};

// A page as printed on A4 paper.
struct PrintedPage {
  // Read by the browser from the page laid out for print at the paper's
  // width: "tallest_piece" (the height of the tallest chart piece, px),
  // "unkept_pieces" (pieces print may split), "overlaps" (a chart's box
  // over a table's), "broken_names" (a file name or a path's component laid
  // over two lines), "heads_not_repeated" (tables whose head print does not
  // repeat).
  nlohmann::json layout;
  std::string pdf;  // the PDF the browser printed
};

// Lays `html_path` out for print at the width of an A4 page, reads what
// `PrintedPage::layout` says, and prints it to PDF.
bool PrintPage(HeadlessBrowser& browser, const std::string& html_path, PrintedPage& printed, std::string& error);

// Opens `html_path` in a new tab of `width` x `height` CSS pixels (a phone's
// viewport when narrower than 600), waits for its load event, reads its DOM,
// writes a PNG of the window to `screenshot_path`, and reads its print colours.
// A `site_page` may also hold relative links and link its stylesheet.
bool VisitPage(HeadlessBrowser& browser, const std::string& html_path, int width, int height,
               const std::string& screenshot_path, PageVisit& visit, std::string& error, bool site_page = false);
