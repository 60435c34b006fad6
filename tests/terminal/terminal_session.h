#pragma once
// Runs a program in a pseudo-terminal of 80 x 25 (TERM=xterm-256color,
// LANG=C.UTF-8) and feeds what it writes into libvterm, so a test reads each
// cell's glyph and colours as a terminal shows them, and sends keys as a
// terminal would (through libvterm's keyboard, so they follow the modes the
// program set). Waits are for a condition on the screen, then for a short
// quiet spell; never a fixed sleep.

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TerminalCell {
  std::string glyph;  // UTF-8; " " for an empty cell
  int fg = -1;        // palette index; -1 the default colour
  int bg = -1;
  bool bold = false;
  bool reverse = false;
};

class TerminalSession {
 public:
  TerminalSession(int rows = 25, int columns = 80);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Before Start: the child's standard error goes to a file of its own
  // instead of the terminal, read back with StderrText().
  void CaptureStderr();
  std::string StderrText() const;  // "" when not captured or nothing written
  // Before Start: the same for standard output, which is then not the
  // terminal (the program finds its terminal on /dev/tty).
  void CaptureStdout();
  std::string StdoutText() const;
  // Before Start: `name` is removed from the child's environment (TERM, say).
  void Unset(const std::string& name) { unset_.push_back(name); }
  // Before Start: the child gives up the terminal as its controlling one
  // (as under setsid), so closing the terminal sends it no SIGHUP.
  void DetachFromTerminal() { detach_ = true; }
  // Before Start: the pseudo-terminal starts at this size, libvterm keeping
  // its own (for sizes too large to emulate).
  void StartTerminalAt(int rows, int columns) {
    start_rows_ = rows;
    start_columns_ = columns;
  }

  // Starts `program` with `args`; `env` is added to TERM and LANG.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env = {},
             const std::string& cwd = "");

  // Reads the program's output until `condition` holds, then until no output
  // has come for ~60 ms. False when it does not hold within `timeout_ms`.
  bool WaitFor(const std::function<bool()>& condition, int timeout_ms = 10000);
  bool WaitForText(const std::string& text, int timeout_ms = 10000);
  // Reads output for `ms` milliseconds (a wait that is itself under test).
  void Pump(int ms);

  // 1-based row and column.
  TerminalCell Cell(int row, int column) const;
  std::string Row(int row) const;   // all columns, UTF-8
  std::string ScreenText() const;   // every row, trailing blanks removed, "\n" after each
  bool CursorVisible() const { return cursor_visible_; }
  // 1-based row and column of the terminal's cursor.
  std::pair<int, int> CursorPosition() const;
  bool AltScreen() const { return alt_screen_; }
  int BellCount() const { return bells_; }  // bells the terminal has sounded
  // Window title and icon name changes the program's output made.
  int TitleChanges() const { return title_changes_; }
  const std::string& Title() const { return title_; }
  // The pen libvterm would draw new text with: true when plain (default
  // colours, no bold, reverse, underline or blink).
  bool PenIsPlain() const;
  // What the terminal would send for `key` in its current modes; not sent.
  std::string KeyBytes(VTermKey key);

  void Type(const std::string& text);  // each byte as a character key
  // libvterm itself, for keys the helpers do not cover; output is sent by
  // the next helper call.
  VTerm* Vt() { return vt_; }
  void Press(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  void PressCtrl(char letter);
  void Signal(int signo);
  // Changes the size of the pseudo-terminal and of libvterm (SIGWINCH).
  void Resize(int rows, int columns);
  // Changes the pseudo-terminal's size only, libvterm keeping its own (for
  // sizes too large to emulate).
  void ResizeTerminalOnly(int rows, int columns);
  // Sends bytes to the program as the terminal's keyboard would.
  void SendBytes(const std::string& bytes);
  // True while the program is stopped (by SIGSTOP, SIGTSTP, SIGTTIN...).
  bool ProgramStopped() const;
  // Bytes typed that the program has not read yet; -1 when unknown.
  int KeysUnread() const;
  // Closes the terminal's master side: the program's terminal hangs up.
  void HangUp();
  // Every byte the program has written to the terminal so far.
  const std::string& RawOutput() const { return raw_output_; }

  // Reads until the program has closed the terminal and reaps it.
  bool WaitExit(int timeout_ms = 10000);
  int ExitCode() const { return exit_code_; }      // 128 + n when killed by signal n
  double CpuSeconds() const { return cpu_seconds_; }  // user + system of the child
  // Terminal modes as the line discipline holds them (tcgetattr on the master).
  bool LineModesCooked() const;
  // All of the terminal's modes now; false when they cannot be read.
  bool LineModes(struct termios* modes) const;
  // Sets the terminal's modes, as a shell does when a job stops.
  bool SetLineModes(const struct termios& modes) const;
  // The modes a new pseudo-terminal starts with, as the program found them.
  static struct termios StartModes();

 private:
  // One poll of the master; true when bytes came.
  bool ReadOnce(int timeout_ms);
  // Reads what the master has now, without waiting; true when bytes came.
  bool ReadAvailable();
  // Moves what libvterm's keyboard has produced into to_child_.
  void CollectKeyboard();
  // Sends to_child_ whole, reading the program's output while it waits.
  void FlushKeyboard();

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_, columns_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool closed_ = false;
  bool reaped_ = false;
  int exit_code_ = -1;
  double cpu_seconds_ = 0;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int bells_ = 0;
  int title_changes_ = 0;
  std::string title_;
  std::string stderr_dir_;  // a temporary directory holding the captured streams
  bool capture_stderr_ = false;
  bool capture_stdout_ = false;
  bool detach_ = false;
  int start_rows_ = 0, start_columns_ = 0;  // 0: the size of libvterm
  std::vector<std::string> unset_;
  std::string raw_output_;
  std::string to_child_;  // keys not yet written to the master
  bool sending_ = false;
  std::string slave_name_;

  friend int OnTermProp(VTermProp prop, VTermValue* val, void* user);
  friend int OnBell(void* user);
};
