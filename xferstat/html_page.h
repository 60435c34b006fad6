#pragma once
// The frame of the web page: everything before and after its content.

#include <string>
#include <utility>
#include <vector>

struct PageHeading {
  std::string title;  // the heading and the page's <title>; UTF-8
  std::string query;  // what was asked, as one line of text
  std::string made;   // when the page was made: local time in ISO 8601; "" = not said
  std::string totals;  // the totals, one line; "" = none in the header
  // The stylesheet's file, relative to the page; "" = the stylesheet inside
  // the page.
  std::string stylesheet = "";
  // Links to other pages, relative to the page, shown under the heading.
  std::vector<std::pair<std::string, std::string>> links = {};  // (href, text)
};

// From <!DOCTYPE html> to the end of the page's <header> (heading, query,
// time made, totals). The head holds the stylesheet (or links the one file)
// and a Content-Security-Policy that forbids every script and every resource
// outside the page but that stylesheet, so even a fault in the escaping could
// not load or run anything.
std::string PageStart(const PageHeading& heading);
// Closes the page.
std::string PageEnd();
