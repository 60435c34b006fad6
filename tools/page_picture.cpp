// page_picture PAGE.html OUT.png [--width N] [--max-height N] [--element SELECTOR] [--transparent]
//
// Loads PAGE.html in headless Chromium (the browser the page tests drive) in
// a window N CSS pixels wide (default 860) and writes a PNG of the whole
// page, or of the element SELECTOR names and 12 pixels around it, cut at
// --max-height pixels (default 1600) when it is taller. With
// --transparent, what the page leaves without a background is transparent
// in the picture instead of white. The pictures in doc/ are made with it
// (tools/docs-images.sh). Exit 0 when the picture was written, 1 when the
// browser or the page failed, 2 for a bad command line.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/browser/headless_browser.h"

namespace {

// The box to take, as JSON: the element's own with a margin of 12 pixels
// around it (its shadow), or the whole document's down to the end of its
// body (the window may be taller than the page).
std::string BoxScript(const std::string& selector) {
  const std::string quoted = nlohmann::json(selector).dump();
  return "document.fonts.ready.then(() => {"
         "  const selector = " + quoted + ";"
         "  if (selector === '') {"
         "    const d = document.documentElement, b = document.body;"
         "    const bottom = b.getBoundingClientRect().bottom + parseFloat(getComputedStyle(b).marginBottom);"
         "    return JSON.stringify({x: 0, y: 0, width: d.scrollWidth, height: Math.ceil(bottom)});"
         "  }"
         "  const e = document.querySelector(selector);"
         "  if (!e) return 'null';"
         "  const r = e.getBoundingClientRect();"
         "  const x = Math.max(0, r.left - 12), y = Math.max(0, r.top - 12);"
         "  return JSON.stringify({x, y, width: r.right + 12 - x, height: r.bottom + 12 - y});"
         "})";
}

bool TakePicture(HeadlessBrowser& browser, const std::string& page, const std::string& out_path, int width,
                 int max_height, const std::string& selector, bool transparent, std::string& error) {
  nlohmann::json result;
  std::string target, session;
  if (!OpenBlankTab(browser, target, session, error)) return false;
  if (!SendCommand(browser, "Page.enable", nlohmann::json::object(), session, result, error)) return false;
  if (!SendCommand(browser, "Emulation.setDeviceMetricsOverride",
                   {{"width", width}, {"height", 800}, {"deviceScaleFactor", 1}, {"mobile", width < 600}}, session,
                   result, error))
    return false;
  if (transparent &&
      !SendCommand(browser, "Emulation.setDefaultBackgroundColorOverride",
                   {{"color", {{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}}}}, session, result, error))
    return false;
  const size_t before_navigation = browser.events.size();
  if (!SendCommand(browser, "Page.navigate", {{"url", FileUrl(page)}}, session, result, error)) return false;
  if (result.contains("errorText")) {
    error = "the page did not load: " + result["errorText"].get<std::string>();
    return false;
  }
  if (!WaitForEvent(browser, "Page.loadEventFired", session, before_navigation, error)) return false;
  if (!SendCommand(browser, "Runtime.evaluate",
                   {{"expression", BoxScript(selector)}, {"returnByValue", true}, {"awaitPromise", true}}, session,
                   result, error))
    return false;
  nlohmann::json box = nlohmann::json::parse(result["result"].value("value", "null"), nullptr, false);
  if (!box.is_object()) {
    error = "no element " + selector + " in the page";
    return false;
  }
  box["height"] = std::min(box["height"].get<double>(), static_cast<double>(max_height));
  box["scale"] = 1;
  if (!SendCommand(browser, "Page.captureScreenshot",
                   {{"format", "png"}, {"clip", box}, {"captureBeyondViewport", true}}, session, result, error))
    return false;
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out << DecodeBase64(result.value("data", ""));
  out.close();
  if (!out) {
    error = "cannot write " + out_path;
    return false;
  }
  return true;
}

bool ParseSize(const char* text, int& value) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < 1 || n > 10000) return false;
  value = static_cast<int>(n);
  return true;
}

int Usage() {
  std::cerr << "usage: page_picture PAGE.html OUT.png [--width N] [--max-height N] [--element SELECTOR] [--transparent]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string page = std::filesystem::absolute(argv[1]).string();
  const std::string out_path = argv[2];
  int width = 860;
  int max_height = 1600;
  std::string selector;
  bool transparent = false;
  for (int i = 3; i < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--transparent") {
      transparent = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    if (option == "--width") {
      if (!ParseSize(argv[i + 1], width)) return Usage();
    } else if (option == "--max-height") {
      if (!ParseSize(argv[i + 1], max_height)) return Usage();
    } else if (option == "--element") {
      selector = argv[i + 1];
    } else {
      return Usage();
    }
  }

  // The browser's profile and log in a directory of their own, removed after.
  std::string dir_template = (std::filesystem::temp_directory_path() / "page_picture.XXXXXX").string();
  if (::mkdtemp(dir_template.data()) == nullptr) {
    std::cerr << "page_picture: cannot make a temporary directory\n";
    return 1;
  }
  const std::string dir = dir_template;
  HeadlessBrowser browser;
  std::string error;
  bool ok = StartBrowser(browser, dir + "/profile", dir + "/browser.log", error);
  ok = ok && TakePicture(browser, page, out_path, width, max_height, selector, transparent, error);
  StopBrowser(browser);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  if (!ok) {
    std::cerr << "page_picture: " << page << ": " << error << "\n";
    return 1;
  }
  return 0;
}
