/*
 * Loads a local HTML page in a fresh tab and gathers what a test needs to judge it, on screen and
 * as printed. VisitPage sets a window size, reads the DOM, takes a screenshot, reads the print
 * colours and then picks the tab's errors and requests out of the browser's event list; PrintPage
 * measures the print layout and produces a PDF. The scripts held as strings run inside the page
 * and hand their findings back as JSON text, which is parsed here. In both functions `ok` skips
 * the remaining steps after a failure while the tab is still closed.
 */
#include "tests/browser/page_visit.h"

#include <fstream>

namespace {

// A site's pages may also hold links to pages beside them (a relative href,
// never a scheme) and link their stylesheet.
constexpr const char* kSiteElements = R"js(
  for (const name of ['a', 'nav', 'link', 'ul', 'li']) elements.add(name);
  for (const name of ['href', 'rel']) attributes.add(name);
  for (const e of document.querySelectorAll('[href]'))
    if (/^[a-z][a-z0-9+.-]*:|^\/|^#/i.test(e.getAttribute('href'))) unexpected.push('href ' + e.getAttribute('href'));
)js";

// Run by the browser in the page once it has loaded. The page itself has no
// script; this is the test's own, sent through the DevTools protocol: the
// start, the site's additions for a site's page, the rest.
constexpr const char* kInspectDomStart = R"js(JSON.stringify((() => {
  const elements = new Set(['html', 'head', 'meta', 'title', 'style', 'body', 'header', 'main',
    'footer', 'section', 'h1', 'h2', 'p', 'time', 'div', 'table', 'caption', 'thead', 'tbody',
    'tr', 'th', 'td', 'data', 'figure', 'figcaption', 'svg', 'line', 'rect', 'text', 'strong', 'wbr']);
  const attributes = new Set(['lang', 'charset', 'http-equiv', 'content', 'name', 'class', 'id',
    'scope', 'data-label', 'value', 'datetime', 'xmlns', 'width', 'height', 'role', 'aria-label',
    'x', 'y', 'x1', 'x2', 'y1', 'y2', 'dx', 'text-anchor']);
  const unexpected = [];)js";

// Continues the function opened in kInspectDomStart and uses its `elements`, `attributes` and
// `unexpected`, so it cannot run alone. The half pixel added to the right edge tolerates
// fractional layout widths. A cell's label is taken from the computed ::before content:
// 'attr(data-label)' loses its first five characters and the last, leaving the attribute name to
// look up, while a quoted string is parsed as JSON. Other content, such as none, is reported as
// "(none)". At most 10 wrong labels are listed, which keeps a long table's report short.
constexpr const char* kInspectDom = R"js(
  // Elements that reach past the window's right edge (a scrolled table's
  // cells, say). Chart text is left out: the chart clips its own labels; so
  // is a card table's heading row, which a phone's width hides.
  const cut_off = [];
  const right_edge = document.documentElement.clientWidth + 0.5;
  for (const e of document.body.querySelectorAll('*')) {
    if (e.closest('svg') || e.closest('table.cards thead')) continue;
    if (e.getBoundingClientRect().right > right_edge) cut_off.push(e.localName + ': ' + e.textContent.slice(0, 40));
  }
  for (const e of document.querySelectorAll('*')) {
    if (!elements.has(e.localName)) unexpected.push('<' + e.localName + '>');
    for (const a of e.attributes)
      if (!attributes.has(a.name)) unexpected.push(e.localName + ' ' + a.name + '="' + a.value + '"');
  }
  // Where a table is a stack of cards (a narrow window), each cell shows
  // its column's heading before it, from its data-label or the stylesheet.
  const mislabelled = [];
  if (matchMedia('(max-width:40em)').matches)
    for (const t of document.querySelectorAll('table.cards')) {
      const heads = [...t.querySelectorAll('thead th')].map(th => th.textContent);
      for (const tr of t.querySelectorAll('tbody > tr'))
        [...tr.cells].forEach((td, i) => {
          const c = getComputedStyle(td, '::before').content;
          const label = c.startsWith('attr(') ? td.getAttribute(c.slice(5, -1)) :
                        c.startsWith('"') ? JSON.parse(c) : '(' + c + ')';
          if (label !== heads[i] && mislabelled.length < 10) mislabelled.push(t.caption.textContent + ': ' + heads[i] + ' shown as ' + label);
        });
    }
  return {
    mislabelled,
    rows: document.querySelectorAll('tbody > tr').length,
    bars: document.querySelectorAll('svg rect.bar').length,
    charts: [...document.querySelectorAll('figure')].filter(f => f.querySelector('svg[role="img"][aria-label] > title')).length,
    svgs: document.querySelectorAll('svg').length,
    tables: document.querySelectorAll('table').length,
    axis_labels: document.querySelectorAll('svg text.tick').length,
    unexpected,
    cut_off,
    title: document.title,
    text: document.body.textContent,
    page_width: document.documentElement.scrollWidth,
  };
})()))js";

// The computed colours follow the media in force, so this has to run after print media has been
// emulated.
constexpr const char* kPrintColours = R"js(JSON.stringify({
  background: getComputedStyle(document.body).backgroundColor,
  text: getComputedStyle(document.body).color,
}))js";

// Run in a page laid out for print. A chart piece is an <svg> that print
// keeps whole; a name is a run of bytes without a blank in a file name cell
// or between a path's break opportunities, and is broken when its text
// takes more than one line box.
constexpr const char* kInspectPrint = R"js(JSON.stringify((() => {
  const box = e => e.getBoundingClientRect();
  const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const pieces = [...document.querySelectorAll('svg.chart')];
  const unkept_pieces = pieces.filter(p => getComputedStyle(p).breakInside !== 'avoid').map(p => p.id);
  const overlaps = [];
  const tables = [...document.querySelectorAll('table')];
  for (const f of document.querySelectorAll('figure'))
    for (const t of tables)
      if (meets(box(f), box(t))) overlaps.push(f.querySelector('figcaption').textContent + ' / ' + t.caption.textContent);
  const broken_names = [];
  const cells = document.querySelectorAll('td[data-label="File"], td[data-label="Name"], td[data-label="Listing"]');
  for (const cell of cells)
    for (const node of cell.childNodes) {
      if (node.nodeType !== Node.TEXT_NODE) continue;
      for (const m of node.data.matchAll(/[^ ]+/g)) {
        const range = document.createRange();
        range.setStart(node, m.index);
        range.setEnd(node, m.index + m[0].length);
        const lines = new Set([...range.getClientRects()].filter(r => r.width > 0).map(r => Math.round(r.top)));
        if (lines.size > 1) broken_names.push(m[0]);
      }
    }
  const heads_not_repeated = tables.filter(t => !t.tHead || getComputedStyle(t.tHead).display !== 'table-header-group')
                                   .map(t => t.caption.textContent);
  return {
    tallest_piece: Math.max(0, ...pieces.map(p => box(p).height)),
    pieces: pieces.length,
    unkept_pieces, overlaps, broken_names, heads_not_repeated,
  };
})()))js";

// The console errors and foreign requests among the events of `session`.
void CollectEvents(const HeadlessBrowser& browser, size_t from, const std::string& session,
                   const std::string& page_url, PageVisit& visit) {
  // `from` skips what earlier visits left in the shared list, and the session test keeps out
  // events of other tabs and of the browser itself.
  for (size_t i = from; i < browser.events.size(); ++i) {
    const nlohmann::json& event = browser.events[i];
    if (event.value("sessionId", "") != session) continue;
    const std::string method = event.value("method", "");
    const nlohmann::json params = event.value("params", nlohmann::json::object());
    if (method == "Log.entryAdded" && params["entry"].value("level", "") == "error") {
      visit.console_errors.push_back(params["entry"].value("text", ""));
    } else if (method == "Runtime.consoleAPICalled" &&
               (params.value("type", "") == "error" || params.value("type", "") == "assert")) {
      // The arguments are kept as raw JSON because a console call can pass objects as well as
      // text.
      visit.console_errors.push_back("console." + params.value("type", "") + ": " + params["args"].dump());
    } else if (method == "Runtime.exceptionThrown") {
      visit.console_errors.push_back("exception: " + params["exceptionDetails"].dump());
    } else if (method == "Network.requestWillBeSent") {
      const std::string url = params["request"].value("url", "");
      // Repeated requests are kept, so an address fetched twice is listed twice.
      if (url != page_url) visit.requests.push_back(url);
    }
  }
}

}  // namespace

// The order matters: the DOM and the screenshot are taken with screen media, before the switch to
// print changes the styles. On failure `visit` keeps whatever was filled in up to then.
bool VisitPage(HeadlessBrowser& browser, const std::string& html_path, int width, int height,
               const std::string& screenshot_path, PageVisit& visit, std::string& error, bool site_page) {
  // The site's additions must sit in the middle: they extend sets that the start has declared,
  // before the rest checks the page against them. They also report each href that has a scheme or
  // begins with "/" or "#", so "list.html" passes and "#top" does not.
  const std::string inspect = std::string(kInspectDomStart) + (site_page ? kSiteElements : "") + kInspectDom;
  nlohmann::json result;
  std::string target, session;
  if (!OpenBlankTab(browser, target, session, error)) return false;
  // Noted before the domains are enabled, since the log, console and network events read at the
  // end begin to arrive with that.
  const size_t first_event = browser.events.size();
  const std::string url = FileUrl(html_path);

  bool ok = true;
  for (const char* domain : {"Page.enable", "Runtime.enable", "Log.enable", "Network.enable"})
    ok = ok && SendCommand(browser, domain, nlohmann::json::object(), session, result, error);
  // One device pixel per CSS pixel makes the screenshot as wide as `width`. Below 600 the page is
  // laid out as on a mobile device: 390 is mobile, 1280 is not.
  ok = ok && SendCommand(browser, "Emulation.setDeviceMetricsOverride",
                         {{"width", width}, {"height", height}, {"deviceScaleFactor", 1},
                          {"mobile", width < 600}},
                         session, result, error);
  // Noted before navigating, because the load event may arrive while SendCommand still waits for
  // the reply to Page.navigate. A position taken afterwards could lie past that event, and the
  // wait would run into its timeout.
  const size_t before_navigation = browser.events.size();
  ok = ok && SendCommand(browser, "Page.navigate", {{"url", url}}, session, result, error);
  // A failed navigation is still answered with a normal reply that carries errorText, so
  // SendCommand's success is not enough.
  if (ok && result.contains("errorText")) {
    error = "the page did not load: " + result["errorText"].get<std::string>();
    ok = false;
  }
  ok = ok && WaitForEvent(browser, "Page.loadEventFired", session, before_navigation, error);
  ok = ok && SendCommand(browser, "Runtime.evaluate", {{"expression", inspect}, {"returnByValue", true}},
                         session, result, error);
  if (ok) {
    // The script returns a string, hence this second parse. If no value came back, the default ""
    // is not JSON, gives a discarded value and ends in the error below.
    visit.dom = nlohmann::json::parse(result["result"].value("value", ""), nullptr, false);
    if (visit.dom.is_discarded() || !visit.dom.is_object()) {
      error = "the DOM could not be read: " + result.dump();
      ok = false;
    }
  }
  ok = ok && SendCommand(browser, "Page.captureScreenshot", {{"format", "png"}}, session, result, error);
  if (ok) {
    std::ofstream out(screenshot_path, std::ios::binary | std::ios::trunc);
    out << DecodeBase64(result.value("data", ""));
    // One test after writing also covers a file that could not be opened, since the stream stays
    // failed.
    if (!out) {
      error = "cannot write " + screenshot_path;
      ok = false;
    }
  }
  // As printed, even from a browser set to a dark scheme: the colours print gives.
  ok = ok && SendCommand(browser, "Emulation.setEmulatedMedia",
                         {{"media", "print"},
                          {"features", {{{"name", "prefers-color-scheme"}, {"value", "dark"}}}}},
                         session, result, error);
  ok = ok && SendCommand(browser, "Runtime.evaluate", {{"expression", kPrintColours}, {"returnByValue", true}},
                         session, result, error);
  if (ok) visit.print = nlohmann::json::parse(result["result"].value("value", ""), nullptr, false);
  // Runs after a failure too, so the errors and requests seen before it still reach the caller. It
  // comes last to include events received during the print step.
  CollectEvents(browser, first_event, session, url, visit);
  CloseTab(browser, target);
  return ok;
}

// Print media and the paper's width are set before navigating, so the page is laid out for print
// from its first layout. The PDF is made only once the layout has been read.
bool PrintPage(HeadlessBrowser& browser, const std::string& html_path, PrintedPage& printed, std::string& error) {
  nlohmann::json result;
  std::string target, session;
  if (!OpenBlankTab(browser, target, session, error)) return false;
  // A4 at 96 pixels an inch, less the browser's default margins of 1 cm.
  constexpr int kPaperWidth = 718;
  bool ok = SendCommand(browser, "Page.enable", nlohmann::json::object(), session, result, error);
  // The height follows the same sum as the width: 297 mm is about 1122.5 pixels, less 75.6 for two
  // margins of 1 cm, which gives 1047.
  ok = ok && SendCommand(browser, "Emulation.setDeviceMetricsOverride",
                         {{"width", kPaperWidth}, {"height", 1047}, {"deviceScaleFactor", 1}, {"mobile", false}},
                         session, result, error);
  ok = ok && SendCommand(browser, "Emulation.setEmulatedMedia", {{"media", "print"}}, session, result, error);
  const size_t before_navigation = browser.events.size();
  ok = ok && SendCommand(browser, "Page.navigate", {{"url", FileUrl(html_path)}}, session, result, error);
  ok = ok && WaitForEvent(browser, "Page.loadEventFired", session, before_navigation, error);
  // Names are checked by the line boxes they cover: boxes with rounded tops 100 and 118 make two
  // lines, so the name counts as broken, while tops of 99.9 and 100.2 both round to 100 and count
  // as one. Each figure is compared with each table for overlap, and the tallest piece is 0 when
  // the page has no charts.
  ok = ok && SendCommand(browser, "Runtime.evaluate", {{"expression", kInspectPrint}, {"returnByValue", true}},
                         session, result, error);
  if (ok) {
    printed.layout = nlohmann::json::parse(result["result"].value("value", ""), nullptr, false);
    if (printed.layout.is_discarded() || !printed.layout.is_object()) {
      error = "the printed layout could not be read: " + result.dump();
      ok = false;
    }
  }
  // The paper size is A4 in inches. Backgrounds are left out of a PDF unless asked for, and the
  // limit is raised to 60 seconds from the default of 20 because a long document takes time to lay
  // out and send.
  ok = ok && SendCommand(browser, "Page.printToPDF",
                         {{"paperWidth", 8.27}, {"paperHeight", 11.69}, {"printBackground", true}}, session, result,
                         error, 60000);
  if (ok) printed.pdf = DecodeBase64(result.value("data", ""));
  CloseTab(browser, target);
  return ok;
}
