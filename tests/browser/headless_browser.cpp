/*
 * Drives a headless browser process over two pipes and converts the URLs and base64 text exchanged
 * with it. StartBrowser forks the child and sends a first command to learn whether it answers;
 * SendCommand writes one JSON message and reads until the reply with its id turns up. WaitForEvent
 * reads the same stream, so both share `pending` for unfinished bytes and `events` for what
 * arrived while they waited for something else. OpenBlankTab supplies the session that page
 * commands need, and StopBrowser ends the process. Nothing here locks, so two threads must not use
 * one browser at once.
 */
#include "tests/browser/headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A pipe may take only part of a long command, so the loop goes on from `done`. StartBrowser makes
// this process ignore SIGPIPE; otherwise a write after the browser's end would kill the caller
// instead of returning false.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads one whole message, waiting until `deadline`.
bool ReadMessage(HeadlessBrowser& browser, int64_t deadline, nlohmann::json& message,
                 std::string& error) {
  for (;;) {
    // Buffered bytes are looked at before the clock, so a message already here whole is returned
    // even past the deadline. One read may bring several messages; the rest wait in `pending` for
    // the next call.
    const size_t end = browser.pending.find('\0');
    if (end != std::string::npos) {
      // With exceptions off, bad JSON gives a discarded value. It is erased before that check, so
      // a later call starts at the next message.
      message = nlohmann::json::parse(browser.pending.substr(0, end), nullptr, false);
      browser.pending.erase(0, end + 1);
      if (message.is_discarded()) {
        error = "the browser sent a message that is not JSON";
        return false;
      }
      return true;
    }
    const int64_t left = deadline - NowMs();
    if (left <= 0) {
      error = "no answer from the browser in time";
      return false;
    }
    pollfd p = {browser.from_browser, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char buffer[65536];
    ssize_t n = ::read(browser.from_browser, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes mean that no process holds the write end any more, which is how the browser's
    // exit shows here.
    if (n <= 0) {
      error = "the browser ended (its log: " + browser.log_path + ")";
      return false;
    }
    browser.pending.append(buffer, static_cast<size_t>(n));
  }
}

// The end of the browser's log, where it says why it stopped.
std::string LogTail(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  // An absent or empty log adds nothing to the error; a log of 1000 bytes is quoted from offset
  // 400.
  if (text.empty()) return "";
  return "; it wrote: " + text.substr(text.size() > 600 ? text.size() - 600 : 0);
}

// Moves `fd` to `target` in the child, whatever descriptors the pipes got.
void PlaceDescriptor(int fd, int target) {
  // dup2 clears close-on-exec on the copy it makes but does nothing when both numbers are equal,
  // so the flag must then be cleared by hand or exec would close the descriptor.
  if (fd == target) {
    ::fcntl(fd, F_SETFD, 0);
  } else {
    ::dup2(fd, target);
  }
}

}  // namespace

bool StartBrowser(HeadlessBrowser& browser, const std::string& profile_dir,
                  const std::string& log_path, std::string& error) {
  const char* configured = std::getenv("XFERBY_CHROMIUM");
  const std::string program = configured != nullptr ? configured : "chromium";
  browser.log_path = log_path;
  int commands[2], replies[2];
  if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(replies, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Above the descriptors the child's 3 and 4 will be, so dup2 cannot clobber them.
  const int child_in = ::fcntl(commands[0], F_DUPFD_CLOEXEC, 10);
  const int child_out = ::fcntl(replies[1], F_DUPFD_CLOEXEC, 10);
  ::close(commands[0]);
  ::close(replies[1]);

  std::vector<std::string> args = {program,
                                   "--headless",
                                   "--remote-debugging-pipe",
                                   "--user-data-dir=" + profile_dir,
                                   "--no-first-run",
                                   "--no-default-browser-check",
                                   "--disable-gpu",
                                   "--disable-extensions",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--disable-dev-shm-usage",
                                   "--hide-scrollbars",
                                   "--force-color-profile=srgb",
                                   "--lang=en-US",
                                   "about:blank"};
  if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");

  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    PlaceDescriptor(child_in, 3);
    PlaceDescriptor(child_out, 4);
    const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, 0);
    if (log >= 0) {
      ::dup2(log, 1);
      ::dup2(log, 2);
    }
    // Ignored signals stay ignored across exec, and this process ignores SIGPIPE once it has
    // started a browser, so the defaults are restored for the new program.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execvp(program.c_str(), argv.data());
    // Reached only when execvp fails. Descriptor 2 is the log by now, so LogTail can carry this
    // text into StartBrowser's error.
    const std::string message = "cannot run " + program + ": " + std::strerror(errno) + "\n";
    (void)!::write(2, message.data(), message.size());
    ::_exit(127);
  }
  ::close(child_in);
  ::close(child_out);
  ::signal(SIGPIPE, SIG_IGN);
  browser.pid = pid;
  browser.to_browser = commands[1];
  browser.from_browser = replies[0];

  nlohmann::json version;
  // A successful fork says nothing about exec, so one round trip shows that the program runs and
  // answers. A failed exec closes the pipe and ends the wait early.
  if (!SendCommand(browser, "Browser.getVersion", nlohmann::json::object(), "", version, error, 30000)) {
    // Stopping first lets LogTail read the log after the process has ended. StopBrowser keeps its
    // own error string, so the reason in `error` survives.
    StopBrowser(browser);
    error = "headless Chromium (" + program + ") did not start: " + error + LogTail(log_path);
    return false;
  }
  return true;
}

bool SendCommand(HeadlessBrowser& browser, const std::string& method, const nlohmann::json& params,
                 const std::string& session, nlohmann::json& result, std::string& error,
                 int timeout_ms) {
  const int id = browser.next_id++;
  nlohmann::json command = {{"id", id}, {"method", method}, {"params", params}};
  if (!session.empty()) command["sessionId"] = session;
  // The terminator is built by length because the literal "\0" would append nothing. dump()
  // escapes control characters, so no NUL can occur inside the message.
  if (!WriteAll(browser.to_browser, command.dump() + std::string(1, '\0'))) {
    error = method + ": the browser no longer reads its commands";
    return false;
  }
  const int64_t deadline = NowMs() + timeout_ms;
  for (;;) {
    nlohmann::json message;
    if (!ReadMessage(browser, deadline, message, error)) {
      error = method + ": " + error;
      return false;
    }
    if (message.contains("id") && message["id"] == id) {
      if (message.contains("error")) {
        error = method + ": " + message["error"].dump();
        return false;
      }
      result = message.value("result", nlohmann::json::object());
      return true;
    }
    // A late reply to a command that timed out has another id and no method, so it is dropped.
    // Events are only appended, which keeps positions noted earlier valid as `from_event`.
    if (message.contains("method")) browser.events.push_back(std::move(message));
  }
}

bool WaitForEvent(HeadlessBrowser& browser, const std::string& method, const std::string& session,
                  size_t from_event, std::string& error, int timeout_ms) {
  auto matches = [&](const nlohmann::json& event) {
    return event.value("method", "") == method && event.value("sessionId", "") == session;
  };
  for (size_t i = from_event; i < browser.events.size(); ++i)
    if (matches(browser.events[i])) return true;
  const int64_t deadline = NowMs() + timeout_ms;
  for (;;) {
    nlohmann::json message;
    if (!ReadMessage(browser, deadline, message, error)) {
      error = "waiting for " + method + ": " + error;
      return false;
    }
    if (!message.contains("method")) continue;
    // Stored whether it matches or not, and copied rather than moved because the next line still
    // reads it.
    browser.events.push_back(message);
    if (matches(message)) return true;
  }
}

// Allows 5 seconds for the reply to the close command and about 5 more (50 waits of 100 ms) for
// the exit before SIGKILL. Resetting the pid and descriptors to -1 makes a second call do nothing.
void StopBrowser(HeadlessBrowser& browser) {
  if (browser.pid > 0) {
    nlohmann::json ignored;
    std::string error;
    if (browser.to_browser >= 0) SendCommand(browser, "Browser.close", nlohmann::json::object(), "", ignored, error, 5000);
    // Give it a moment to end by itself, then make sure it does.
    for (int i = 0; i < 50; ++i) {
      if (::waitpid(browser.pid, nullptr, WNOHANG) == browser.pid) {
        browser.pid = -1;
        break;
      }
      ::usleep(100 * 1000);
    }
    if (browser.pid > 0) {
      ::kill(browser.pid, SIGKILL);
      ::waitpid(browser.pid, nullptr, 0);
      browser.pid = -1;
    }
  }
  if (browser.to_browser >= 0) ::close(browser.to_browser);
  if (browser.from_browser >= 0) ::close(browser.from_browser);
  browser.to_browser = browser.from_browser = -1;
}

bool OpenBlankTab(HeadlessBrowser& browser, std::string& target, std::string& session, std::string& error) {
  nlohmann::json result;
  if (!SendCommand(browser, "Target.createTarget", {{"url", "about:blank"}}, "", result, error)) return false;
  target = result.value("targetId", "");
  // With `flatten`, the tab's traffic shares the one pipe and is told apart by the sessionId that
  // SendCommand adds and WaitForEvent compares.
  if (!SendCommand(browser, "Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, "", result, error))
    return false;
  session = result.value("sessionId", "");
  return true;
}

void CloseTab(HeadlessBrowser& browser, const std::string& target) {
  nlohmann::json result;
  std::string ignored;
  // The separate error string keeps a caller's earlier failure message from being overwritten
  // during cleanup.
  SendCommand(browser, "Target.closeTarget", {{"targetId", target}}, "", result, ignored);
}

std::string FileUrl(const std::string& path) {
  std::string url = "file://";
  // Unsigned, so that bytes above 127 are valid for isalnum and index `hex` correctly: a blank,
  // 0x20, becomes %20.
  for (unsigned char c : path) {
    if (isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      const char* hex = "0123456789ABCDEF";
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::string FileUrlPath(const std::string& url) {
  const std::string scheme = "file://";
  if (url.compare(0, scheme.size(), scheme) != 0) return url;
  std::string path;
  for (size_t i = scheme.size(); i < url.size(); ++i) {
    // Both digits must be present, so a trailing "%4" is copied as it stands. "%20" yields byte
    // 32, and the index then skips the two digits.
    if (url[i] == '%' && i + 2 < url.size() && isxdigit(static_cast<unsigned char>(url[i + 1])) &&
        isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += url[i];
    }
  }
  return path;
}

std::string DecodeBase64(const std::string& text) {
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    // Six bits enter per character and a byte leaves once eight are held. For "TWFu", T (19) and W
    // (22) make 1238 with 12 bits; shifted right by 4 that is 77, 'M', and 4 bits remain for the
    // next byte. Padding and line breaks are skipped above, and leftover bits at the end are
    // dropped.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}
