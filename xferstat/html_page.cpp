/*
 * Builds the page's frame as one string. PageStart leaves the body and main elements open for the
 * content, and PageEnd closes them, so the two belong around it in that order. The heading's texts
 * pass through AppendEscapedHtml; the fixed markup and the built-in stylesheet go in raw.
 */
#include "xferstat/html_page.h"

#include "xferstat/html_escape.h"
#include "xferstat/html_style.h"

std::string PageStart(const PageHeading& heading) {
  std::string out;
  out +=
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; ";
  // Must agree with the choice between style and link element below, which tests the same field:
  // otherwise the browser would refuse the page's own stylesheet.
  out += heading.stylesheet.empty() ? "style-src 'unsafe-inline'" : "style-src 'self'";
  out +=
      "; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"referrer\" content=\"no-referrer\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"xferstat\">\n"
      "<title>";
  AppendEscapedHtml(out, heading.title);
  out += "</title>\n";
  if (heading.stylesheet.empty()) {
    out += "<style>\n";
    // Not escaped, because a style element's text is not decoded for references: the selector
    // "main>*" would stop working.
    out += HtmlStyleSheet();
    out += "</style>\n";
  } else {
    out += "<link rel=\"stylesheet\" href=\"";
    AppendEscapedHtml(out, heading.stylesheet);
    out += "\">\n";
  }
  out += "</head>\n<body>\n<header>\n";
  if (!heading.links.empty()) {
    out += "<nav>";
    for (size_t i = 0; i < heading.links.size(); ++i) {
      // The separator goes before a link, so none trails the last.
      out += i == 0 ? "<a href=\"" : " · <a href=\"";
      AppendEscapedHtml(out, heading.links[i].first);
      out += "\">";
      AppendEscapedHtml(out, heading.links[i].second);
      out += "</a>";
    }
    out += "</nav>\n";
  }
  out += "<h1>";
  AppendEscapedHtml(out, heading.title);
  out += "</h1>\n<p class=\"query\">";
  AppendEscapedHtml(out, heading.query);
  out += "</p>\n";
  if (!heading.made.empty()) {
    out += "<p class=\"made\">Made <time datetime=\"";
    AppendEscapedHtml(out, heading.made);
    out += "\">";
    AppendEscapedHtml(out, heading.made);
    out += "</time></p>\n";
  }
  if (!heading.totals.empty()) {
    out += "<p class=\"totals\">";
    AppendEscapedHtml(out, heading.totals);
    out += "</p>\n";
  }
  out += "</header>\n<main>\n";
  return out;
}

std::string PageEnd() { return "</main>\n</body>\n</html>\n"; }
