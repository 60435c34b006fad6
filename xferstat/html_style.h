#pragma once
// The web page's own stylesheet.

#include <string_view>

// Light and dark screens, phones (tables become one card per row below 40em)
// to desktops, and print (always light, black on white). System fonts only.
std::string_view HtmlStyleSheet();
