/*
 * Scans an HTML page once from left to right and stops at the first thing outside a small fixed
 * vocabulary, reporting it with its byte offset. Text, tags and attribute values each have their
 * own rules, and the stylesheet is checked as one block. Each tag is judged by itself: no stack of
 * open elements is kept. Site pages get a few more elements and attributes, which are needed for
 * links.
 */
#include "tests/support/html_check.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 31> kElements = {
    "html", "head",  "meta",  "title", "style", "body",    "header",  "main", "section", "h1",
    "h2",   "p",     "time",  "div",   "table", "caption", "thead",   "tbody", "tr",     "th",
    "td",   "data",  "figure", "figcaption", "svg", "line", "rect",   "text",  "strong", "footer", "wbr"};
constexpr std::array<std::string_view, 24> kAttributes = {
    "lang", "charset", "http-equiv", "content", "name",  "class", "id", "scope",
    "data-label", "value", "datetime", "xmlns", "width", "height", "role", "aria-label",
    "x", "y", "x1", "x2", "y1", "y2", "dx", "text-anchor"};
constexpr std::array<std::string_view, 5> kSiteElements = {"a", "nav", "link", "ul", "li"};
constexpr std::array<std::string_view, 2> kSiteAttributes = {"href", "rel"};
// Other spellings, such as a numeric reference to another character, are reported as a bare '&'.
constexpr std::array<std::string_view, 5> kReferences = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& set, std::string_view word) {
  return std::find(set.begin(), set.end(), word) != set.end();
}

// Lower case only, so a tag written in capitals yields an empty name and is reported as an unknown
// element.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Returns false in every case, so a check can report and leave in one statement; `why` may be
// null.
bool Fail(std::string* why, const std::string& what, size_t at) {
  if (why != nullptr) *why = what + " at offset " + std::to_string(at);
  return false;
}

}  // namespace

bool HtmlPageIsClean(std::string_view page, std::string* why, bool site_page) {
  constexpr std::string_view kDoctype = "<!DOCTYPE html>";
  size_t i = 0;
  // Optional, and accepted only at the very start: further on, the '!' gives an empty element
  // name, which is refused.
  if (page.starts_with(kDoctype)) i = kDoctype.size();
  while (i < page.size()) {
    const char c = page[i];
    if (c == '&') {
      const std::string_view rest = page.substr(i);
      if (std::none_of(kReferences.begin(), kReferences.end(),
                       [&](std::string_view r) { return rest.starts_with(r); }))
        return Fail(why, "a bare '&'", i);
      // Stepping over the '&' is enough, as the rest of the reference passes as ordinary text.
      ++i;
      continue;
    }
    if (c == '>') return Fail(why, "a '>' outside a tag", i);
    if (c != '<') {
      ++i;
      continue;
    }
    // A tag: '<', an optional '/', a known element, attributes, '>'.
    const size_t tag_at = i++;
    const bool closing = i < page.size() && page[i] == '/';
    if (closing) ++i;
    size_t name_end = i;
    while (name_end < page.size() && IsNameChar(page[name_end])) ++name_end;
    const std::string_view element = page.substr(i, name_end - i);
    if (!OneOf(kElements, element) && !(site_page && OneOf(kSiteElements, element)))
      return Fail(why, "an unknown element", tag_at);
    i = name_end;
    // Each round skips blanks, then either finds the end of the tag or takes one attribute. Both
    // ways out leave `i` on the '>'.
    for (;;) {
      while (i < page.size() && page[i] == ' ') ++i;
      if (i >= page.size()) return Fail(why, "a tag that does not end", tag_at);
      if (page[i] == '>') break;
      if (page.substr(i).starts_with("/>")) {
        ++i;
        break;
      }
      // Reached only when something other than blanks follows the name, so a closing tag may still
      // have blanks before its '>'.
      if (closing) return Fail(why, "a closing tag with attributes", tag_at);
      size_t attr_end = i;
      while (attr_end < page.size() && IsNameChar(page[attr_end])) ++attr_end;
      const std::string_view attribute = page.substr(i, attr_end - i);
      if (!OneOf(kAttributes, attribute) && !(site_page && OneOf(kSiteAttributes, attribute)))
        return Fail(why, "an unknown attribute", i);
      // `attr_end` is at most the page size, so the first substr cannot throw, and the second just
      // comes out short at the end of the page.
      if (page.substr(attr_end).substr(0, 2) != "=\"") return Fail(why, "an attribute without a quoted value", i);
      const size_t value_at = attr_end + 2;
      const size_t value_end = page.find('"', value_at);
      if (value_end == std::string_view::npos) return Fail(why, "an attribute value that does not end", i);
      const std::string_view value = page.substr(value_at, value_end - value_at);
      // "a.html" passes; an empty value, "/a.html" and anything with a colon, such as a scheme, do
      // not.
      if (attribute == "href" && (value.empty() || value[0] == '/' || value.find(':') != std::string_view::npos))
        return Fail(why, "a link that is not relative", value_at);
      const size_t lt = value.find_first_of("<>");
      if (lt != std::string_view::npos) return Fail(why, "a '<' or '>' in an attribute value", value_at + lt);
      // Resumes one past each '&', so every one in the value is tested, with offsets counted from
      // the start of the page.
      for (size_t amp = value.find('&'); amp != std::string_view::npos; amp = value.find('&', amp + 1)) {
        const std::string_view rest = value.substr(amp);
        if (std::none_of(kReferences.begin(), kReferences.end(),
                         [&](std::string_view r) { return rest.starts_with(r); }))
          return Fail(why, "a bare '&' in an attribute value", value_at + amp);
      }
      i = value_end + 1;
    }
    ++i;  // the '>'
    // The stylesheet is the writer's own; it may hold '>' but no '<' or '&'.
    if (!closing && page.substr(tag_at).starts_with("<style>")) {
      // Looked for from just after the opening tag. Only a style tag without attributes comes
      // here; with one, its contents are scanned as ordinary text.
      const size_t end = page.find("</style>", i);
      if (end == std::string_view::npos) return Fail(why, "a stylesheet that does not end", tag_at);
      if (page.substr(i, end - i).find_first_of("<&") != std::string_view::npos)
        return Fail(why, "a '<' or '&' in the stylesheet", i);
      // Leaves `i` on the closing style tag, which the main loop then checks like any other.
      i = end;
    }
  }
  return true;
}
