/*
 * Runs a child program on a pseudo-terminal and lets a test read its screen and type to it. Output
 * read from the master side is kept raw in raw_output_ and also fed to libvterm, whose cells, pen
 * and callbacks answer the queries about the screen. Keys travel the other way: libvterm encodes
 * them for the modes in force, they queue in to_child_, and FlushKeyboard writes them to the
 * master. No thread does this, so the screen advances only inside calls that wait or send. closed_
 * marks the end of the terminal and reaped_ the end of the child, and later calls depend on both.
 */
#include "tests/terminal/terminal_session.h"

#include "tests/support/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// The silence WaitFor asks for once its condition holds; output that arrives sooner starts the
// spell again.
constexpr int kQuietMs = 60;

// The monotonic clock keeps deadlines right when the system's time of day is changed. 2 s and
// 5,000,000 ns give 2005.
int64_t NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Picks the sequence length by range and puts six bits in each continuation byte: U+2554 becomes
// E2 95 94.
std::string Utf8(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The default test comes first because libvterm marks a default colour with a flag beside an
// ordinary colour value, which would otherwise be taken for a palette entry or RGB.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // an RGB colour: the program never asks for one
}

// libvterm 0.1.4 mishandles REP (CSI n b) that ends in the last column: it
// sets the pending wrap one column early, so the next character lands on
// the next row. Private copies of the entries that have `rep`, without it,
// made once per process, keep ncurses from using it; TERM keeps its name.
const std::string& PrivateTerminfo() {
  // The initialiser runs at the first call only, so a failure is remembered too: the result stays
  // empty and Start then leaves TERMINFO alone.
  static const std::string dir = [] {
    std::string made = MakeTempDir();
    if (made.empty()) return made;
    for (const char* entry : {"xterm-256color", "xterm", "ansi"}) {
      // The shell reports the status of the last command in the pipe, so the check below sees
      // whether tic succeeded.
      std::string command = std::string("infocmp -x ") + entry +
                            " | sed -E 's/(^|[[:space:]])rep=[^,]*,//' | tic -x -o '" + made + "' - 2>/dev/null";
      if (std::system(command.c_str()) != 0) return std::string();
    }
    // atexit takes a plain function pointer, so the lambda can capture nothing and needs a static.
    // Being constructed before the handler is registered, the string is still alive when the
    // handler runs.
    static std::string to_remove = made;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(to_remove, ignored);
    });
    return made;
  }();
  return dir;
}

}  // namespace

// libvterm calls this while it parses output; `user` is the session handed over in the
// constructor. Returning 1 tells it the property was handled.
int OnTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* session = static_cast<TerminalSession*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) session->cursor_visible_ = val->boolean;
  if (prop == VTERM_PROP_ALTSCREEN) session->alt_screen_ = val->boolean;
  // A window title or icon name set by anything the program wrote.
  if (prop == VTERM_PROP_TITLE || prop == VTERM_PROP_ICONNAME) {
    // Counted even when no text comes with the change, so the count can move while title_ stays
    // the same.
    ++session->title_changes_;
    if (val->string != nullptr) session->title_ = val->string;
  }
  return 1;
}

int OnBell(void* user) {
  ++static_cast<TerminalSession*>(user)->bells_;
  return 1;
}

namespace {
// The slots go by position: the fourth takes property changes and the fifth the bell. The null
// ones are events the session does not follow.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, OnTermProp, OnBell, nullptr, nullptr, nullptr};
}

TerminalSession::TerminalSession(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Without this, leaving the alternate screen would restore nothing.
  vterm_screen_enable_altscreen(screen_, 1);
  // Set before the reset below, so that the properties the reset announces already reach this
  // session.
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);
}

TerminalSession::~TerminalSession() {
  // An unreaped child still owns its pid, so the signal cannot hit another process. SIGKILL cannot
  // be caught or ignored, which lets the wait that follows block without a timeout.
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  vterm_free(vt_);
  if (!stderr_dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(stderr_dir_, ignored);
  }
}

void TerminalSession::CaptureStderr() {
  // Both captures share one directory, so whichever is asked for second must not make another.
  if (stderr_dir_.empty()) stderr_dir_ = MakeTempDir();
  capture_stderr_ = true;
}

std::string TerminalSession::StderrText() const {
  return capture_stderr_ ? ReadHostFile(stderr_dir_ + "/stderr") : std::string();
}

void TerminalSession::CaptureStdout() {
  if (stderr_dir_.empty()) stderr_dir_ = MakeTempDir();
  capture_stdout_ = true;
}

std::string TerminalSession::StdoutText() const {
  return capture_stdout_ ? ReadHostFile(stderr_dir_ + "/stdout") : std::string();
}

// Forks onto a new pseudo-terminal, prepares the child's signals, environment, streams and
// directory, then executes the program. True means only that the fork worked: a failure in the
// child shows later as exit code 126 for its setup or 127 for execv.
bool TerminalSession::Start(const std::string& program, const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& env,
                            const std::string& cwd) {
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(start_rows_ > 0 ? start_rows_ : rows_);
  size.ws_col = static_cast<unsigned short>(start_columns_ > 0 ? start_columns_ : columns_);
  // Called before the fork so that the parent owns the directory and removes it at exit; a copy
  // made in the child would be lost with it.
  const std::string& terminfo = PrivateTerminfo();
  std::string stderr_path = !capture_stderr_ ? std::string() : stderr_dir_ + "/stderr";
  std::string stdout_path = capture_stdout_ ? stderr_dir_ + "/stdout" : std::string();
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    if (detach_) {
      // Giving up the controlling terminal hangs up its session once: ignored.
      ::signal(SIGHUP, SIG_IGN);
      ::ioctl(STDIN_FILENO, TIOCNOTTY);
    }
    // The child starts with the signal dispositions a shell would give it.
    for (int signo = 1; signo < NSIG; ++signo) ::signal(signo, SIG_DFL);
    // The mask of blocked signals survives execv, so one inherited from the test runner would keep
    // signals from the program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::unsetenv("COLUMNS");
    ::unsetenv("LINES");
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    if (!terminfo.empty()) ::setenv("TERMINFO", terminfo.c_str(), 1);
    // The order decides who wins: `env` overrides the defaults above, and the names in unset_ go
    // last, so they are removed even if `env` sets them.
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : unset_) ::unsetenv(name.c_str());
    // Streams with an empty path stay on the pseudo-terminal. Standard input is never redirected
    // here.
    for (const auto& [path, target] : {std::make_pair(stderr_path, STDERR_FILENO), std::make_pair(stdout_path, STDOUT_FILENO)}) {
      if (path.empty()) continue;
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(126);
      ::close(fd);
    }
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
    // The pointers refer to strings owned by the caller, which stay valid in the child until execv
    // replaces it; the list must end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // ptsname returns a static buffer, hence the copy. If it fails the name stays empty, and the
  // calls that open the slave report failure.
  if (const char* name = ::ptsname(master_)) slave_name_ = name;
  return true;
}

// False covers a timeout, an interrupted poll and a closed terminal alike; callers tell the last
// apart by closed_.
bool TerminalSession::ReadOnce(int timeout_ms) {
  if (closed_) return false;
  struct pollfd fd = {master_, POLLIN, 0};
  int n = ::poll(&fd, 1, timeout_ms);
  if (n <= 0) return false;
  bool got = ReadAvailable();
  FlushKeyboard();  // libvterm's answers to the program's queries
  return got;
}

bool TerminalSession::ReadAvailable() {
  char buffer[8192];
  ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got > 0) {
    // The raw copy keeps exactly what came, including bytes libvterm interprets and never shows.
    raw_output_.append(buffer, static_cast<size_t>(got));
    vterm_input_write(vt_, buffer, static_cast<size_t>(got));
    CollectKeyboard();
    return true;
  }
  // After the child has gone, the master reads EIO, not 0.
  if (got == 0 || (errno != EAGAIN && errno != EINTR)) closed_ = true;
  return false;
}

void TerminalSession::CollectKeyboard() {
  char buffer[256];
  size_t n;
  while ((n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0) to_child_.append(buffer, n);
}

// Writes everything queued for the child. The master is non-blocking: when
// the terminal's input queue is full, the program's output is read meanwhile
// (the program may itself be blocked writing it), so no key is ever dropped.
void TerminalSession::FlushKeyboard() {
  CollectKeyboard();
  if (sending_) return;  // an answer collected while reading is sent by the loop below
  sending_ = true;
  // One limit for the whole call; progress does not extend it.
  int64_t deadline = NowMs() + 30000;
  while (!to_child_.empty() && !closed_) {
    ssize_t n = ::write(master_, to_child_.data(), to_child_.size());
    if (n > 0) {
      // A write may take only part: if 100 of 600 bytes go, the other 500 stay queued in order.
      to_child_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;  // the terminal has gone
    if (NowMs() > deadline) {
      std::fprintf(stderr, "terminal session: the program took no input for 30 s; %zu bytes unsent\n",
                   to_child_.size());
      break;
    }
    // Waits for either direction, at most 50 ms so the deadline is looked at again. A hang-up also
    // leads to a read, which sets closed_ and ends the loop.
    struct pollfd fd = {master_, POLLIN | POLLOUT, 0};
    if (::poll(&fd, 1, 50) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) ReadAvailable();
  }
  sending_ = false;
}

// The condition is tested again after the quiet spell, since a redraw may pass through a matching
// state. The spell is not cut short by the deadline, so a program that keeps writing can hold the
// call beyond `timeout_ms`.
bool TerminalSession::WaitFor(const std::function<bool()>& condition, int timeout_ms) {
  int64_t deadline = NowMs() + timeout_ms;
  for (;;) {
    if (condition()) {
      while (ReadOnce(kQuietMs)) {
      }
      if (condition()) return true;
    }
    int64_t left = deadline - NowMs();
    if (left <= 0 || closed_) return condition();
    // Slices of at most 50 ms let a condition that depends on something other than output, such as
    // ProgramStopped, be noticed in time.
    ReadOnce(static_cast<int>(left < 50 ? left : 50));
  }
}

bool TerminalSession::WaitForText(const std::string& text, int timeout_ms) {
  return WaitFor([&] { return ScreenText().find(text) != std::string::npos; }, timeout_ms);
}

void TerminalSession::Pump(int ms) {
  int64_t deadline = NowMs() + ms;
  // The remainder is worked out anew each round because ReadOnce returns as soon as output comes.
  for (int64_t left = ms; left > 0; left = deadline - NowMs()) {
    if (closed_) return;
    ReadOnce(static_cast<int>(left));
  }
}

// A position outside the screen gives the default cell, with an empty glyph.
TerminalCell TerminalSession::Cell(int row, int column) const {
  VTermScreenCell cell;
  TerminalCell out;
  VTermPos pos = {row - 1, column - 1};
  if (!vterm_screen_get_cell(screen_, pos, &cell)) return out;
  uint32_t c = cell.chars[0];
  // libvterm stores -1 in the right half of a double-width character; it reads as a blank. Only
  // the first code point of a cell is used, so combining marks are dropped.
  out.glyph = c == 0 || c == static_cast<uint32_t>(-1) ? " " : Utf8(c);
  out.fg = ColourIndex(cell.fg, true);
  out.bg = ColourIndex(cell.bg, false);
  out.bold = cell.attrs.bold;
  out.reverse = cell.attrs.reverse;
  return out;
}

// Offsets in the result are bytes, not columns: 80 box-drawing characters take 240 bytes.
std::string TerminalSession::Row(int row) const {
  std::string out;
  for (int column = 1; column <= columns_; ++column) out += Cell(row, column).glyph;
  return out;
}

std::string TerminalSession::ScreenText() const {
  std::string out;
  // Blank rows wait here until a row with text follows, so those below the last text are dropped:
  // "a", "", "b", "" gives "a\n\nb\n".
  std::string pending;
  for (int row = 1; row <= rows_; ++row) {
    std::string line = Row(row);
    size_t end = line.find_last_not_of(' ');
    line = end == std::string::npos ? "" : line.substr(0, end + 1);
    pending += line + "\n";
    if (!line.empty()) {
      out += pending;
      pending.clear();
    }
  }
  return out;
}

std::pair<int, int> TerminalSession::CursorPosition() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

bool TerminalSession::PenIsPlain() const {
  VTermState* state = vterm_obtain_state(vt_);
  // A union, so each read below must use the member that belongs to the attribute just fetched:
  // boolean, number or colour.
  VTermValue v;
  bool plain = true;
  for (VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_REVERSE, VTERM_ATTR_BLINK}) {
    vterm_state_get_penattr(state, attr, &v);
    plain = plain && !v.boolean;
  }
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v);
  plain = plain && v.number == 0;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  plain = plain && VTERM_COLOR_IS_DEFAULT_FG(&v.color);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  plain = plain && VTERM_COLOR_IS_DEFAULT_BG(&v.color);
  return plain;
}

std::string TerminalSession::KeyBytes(VTermKey key) {
  // Sends what is already queued first, so that only this key's bytes are read below. They are
  // taken out of libvterm and never reach to_child_: Up gives ESC [ A, or ESC O A in application
  // mode.
  FlushKeyboard();
  vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
  std::string out;
  char buffer[64];
  size_t n;
  while ((n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0) out.append(buffer, n);
  return out;
}

void TerminalSession::Type(const std::string& text) {
  // Each key is taken out of libvterm's small output buffer before the next
  // goes in: queued together, a long line would overflow it.
  for (unsigned char c : text) {
    if (c == '\r' || c == '\n')
      vterm_keyboard_key(vt_, VTERM_KEY_ENTER, VTERM_MOD_NONE);
    else
      vterm_keyboard_unichar(vt_, c, VTERM_MOD_NONE);
    CollectKeyboard();
  }
  FlushKeyboard();
}

void TerminalSession::Press(VTermKey key, VTermModifier mod) {
  vterm_keyboard_key(vt_, key, mod);
  FlushKeyboard();
}

// libvterm turns the letter into its control code: 'c' (0x63) is sent as 0x03.
void TerminalSession::PressCtrl(char letter) {
  vterm_keyboard_unichar(vt_, static_cast<unsigned char>(letter), VTERM_MOD_CTRL);
  FlushKeyboard();
}

void TerminalSession::Signal(int signo) {
  // After reaping, the kernel may give the pid to another process, so nothing is sent.
  if (pid_ > 0 && !reaped_) ::kill(pid_, signo);
}

void TerminalSession::Resize(int rows, int columns) {
  // The emulator changes before the pseudo-terminal does, so the redraw that SIGWINCH provokes is
  // parsed at the new size.
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  ResizeTerminalOnly(rows, columns);
}

void TerminalSession::ResizeTerminalOnly(int rows, int columns) {
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void TerminalSession::SendBytes(const std::string& bytes) {
  // Keys still inside libvterm were pressed earlier and must go ahead of these bytes.
  CollectKeyboard();
  to_child_ += bytes;
  FlushKeyboard();
}

bool TerminalSession::ProgramStopped() const {
  if (pid_ <= 0 || reaped_) return false;
  // The state is the first field after the command name's closing bracket.
  std::string stat = ReadHostFile("/proc/" + std::to_string(pid_) + "/stat");
  // The last bracket is sought because the name may hold brackets itself: in "12 (a) b) T 1" the
  // state is two places after the second one.
  size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
}

int TerminalSession::KeysUnread() const {
  if (slave_name_.empty()) return -1;
  // O_NOCTTY keeps the slave from becoming the test's own controlling terminal. In canonical mode
  // Linux counts only finished lines here.
  int fd = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  int count = -1;
  if (::ioctl(fd, FIONREAD, &count) != 0) count = -1;
  ::close(fd);
  return count;
}

void TerminalSession::HangUp() {
  if (master_ >= 0) ::close(master_);
  // Keeps the destructor from closing the same number again, when it may belong to another file.
  master_ = -1;
  closed_ = true;
}

// First reads until the terminal closes, because a child blocked on a full output queue could not
// exit, then polls for its end. Both stages share one deadline.
bool TerminalSession::WaitExit(int timeout_ms) {
  if (reaped_) return true;
  int64_t deadline = NowMs() + timeout_ms;
  while (!closed_ && NowMs() < deadline) ReadOnce(50);
  int status = 0;
  struct rusage usage = {};
  // The terminal has closed; the child may still be on its way out.
  pid_t got = 0;
  // wait4 also returns the child's processor time; 0 means it is still running.
  while ((got = ::wait4(pid_, &status, WNOHANG, &usage)) == 0 && NowMs() < deadline) {
    struct timespec pause = {0, 5 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  // Timed out, or the wait failed: the child is killed and collected, and exit_code_ stays as it
  // was.
  if (got != pid_) {
    ::kill(pid_, SIGKILL);
    ::wait4(pid_, &status, 0, &usage);
    reaped_ = true;
    return false;
  }
  reaped_ = true;
  // Death by signal 15 gives 143, as a shell reports it.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  cpu_seconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return true;
}

bool TerminalSession::LineModes(struct termios* modes) const {
  // The slave's modes; opened only now, so the master's EIO was not held off.
  if (slave_name_.empty()) return false;
  int fd = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  bool ok = ::tcgetattr(fd, modes) == 0;
  ::close(fd);
  return ok;
}

bool TerminalSession::SetLineModes(const struct termios& modes) const {
  if (slave_name_.empty()) return false;
  int fd = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
  if (fd < 0) return false;
  // TCSANOW applies the modes at once and keeps input that has not been read.
  bool ok = ::tcsetattr(fd, TCSANOW, &modes) == 0;
  ::close(fd);
  return ok;
}

bool TerminalSession::LineModesCooked() const {
  struct termios modes;
  // LineModes must come first: when it fails, `modes` is not looked at and the answer is false.
  return LineModes(&modes) && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) && (modes.c_lflag & ISIG);
}

// Reads a fresh pair's modes. They match the child's because Start passes forkpty no modes of its
// own; if no pair can be opened, all fields are zero.
struct termios TerminalSession::StartModes() {
  struct termios modes = {};
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &modes);
    ::close(slave);
    ::close(master);
  }
  return modes;
}
