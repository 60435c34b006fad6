#pragma once
// Headless Chromium driven through the DevTools protocol on a pipe
// (--remote-debugging-pipe: commands on the child's descriptor 3, replies and
// events on 4, each message JSON ended by a NUL byte). No network port is
// opened and nothing outside Debian's chromium package is needed.

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct HeadlessBrowser {
  pid_t pid = -1;
  int to_browser = -1;
  int from_browser = -1;
  std::string pending;  // bytes read that do not yet end a message
  int next_id = 1;
  std::vector<nlohmann::json> events;  // every event received, in order
  std::string log_path;                // the browser's own standard error
};

// Starts the browser: $XFERBY_CHROMIUM, or `chromium` on the PATH, with a
// fresh profile in `profile_dir` (its output goes to `log_path`). As root it
// runs without its sandbox, which it refuses otherwise. False with the reason
// in `error` when it cannot start or does not answer.
bool StartBrowser(HeadlessBrowser& browser, const std::string& profile_dir,
                  const std::string& log_path, std::string& error);

// Sends a command (to the page `session`, or to the browser when "") and
// waits up to `timeout_ms` for its reply; events that arrive meanwhile are
// kept. False with the reason in `error` on a protocol error, a timeout or
// the browser's end.
bool SendCommand(HeadlessBrowser& browser, const std::string& method, const nlohmann::json& params,
                 const std::string& session, nlohmann::json& result, std::string& error,
                 int timeout_ms = 20000);

// Waits until an event `method` of `session` arrives (one already received
// since `from_event` counts).
bool WaitForEvent(HeadlessBrowser& browser, const std::string& method, const std::string& session,
                  size_t from_event, std::string& error, int timeout_ms = 20000);

// Opens a blank tab and attaches to it: its target and the session that
// commands to it go through.
bool OpenBlankTab(HeadlessBrowser& browser, std::string& target, std::string& session, std::string& error);
// Closes the tab `target`; a failure to close is not reported.
void CloseTab(HeadlessBrowser& browser, const std::string& target);

// Closes the browser and reaps it; kills it if it does not end by itself.
void StopBrowser(HeadlessBrowser& browser);

// The file: URL of an absolute path, every byte but letters, digits and
// "/-_.~" percent-encoded (a blank in the path, say).
std::string FileUrl(const std::string& path);

// The path a file:// URL names, its %XX escapes decoded: the browser escapes
// some bytes of a path (a blank) and not others (a quote), so URLs it reports
// are compared as paths.
std::string FileUrlPath(const std::string& url);

// Standard base64, as screenshots arrive.
std::string DecodeBase64(const std::string& text);
