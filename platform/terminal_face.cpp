// The terminal face: draws the screen model with ncursesw in the 16 PC
// colours and code page 437 glyphs, and turns the terminal's keys into PC
// key codes (every key that is not a plain character becomes 0 and a second
// code). Nothing else in the program includes curses.h.

#define NCURSES_WIDECHAR 1

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/console_face.h"
#include "platform/cp437.h"
#include "platform/signals.h"

namespace {

constexpr int64_t kDrawInterval = 30;  // ms between draws while the model changes fast
constexpr int kEscape = 27;
// Keys that carry no PC code of their own still need a nonzero second code.
constexpr uint8_t kOtherKey = 0xFF;

// PC colour n is ANSI colour {0,4,2,6,1,5,3,7}[n & 7], bright when n & 8.
int AnsiColour(int pc) {
  static constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc & 7] | (pc & 8);
}

// The second code a PC keyboard sends for the terminal's special key.
uint8_t SecondCode(int key) {
  if (key >= KEY_F(1) && key <= KEY_F(10)) return static_cast<uint8_t>(59 + key - KEY_F(1));
  switch (key) {
    case KEY_F(11): return 133;
    case KEY_F(12): return 134;
    case KEY_UP: return 72;
    case KEY_DOWN: return 80;
    case KEY_LEFT: return 75;
    case KEY_RIGHT: return 77;
    case KEY_HOME: return 71;
    case KEY_END: return 79;
    case KEY_PPAGE: return 73;
    case KEY_NPAGE: return 81;
    case KEY_IC: return 82;
    case KEY_DC: return 83;
    case KEY_BTAB: return 15;  // Shift-Tab
    default: return kOtherKey;
  }
}

// Without a UTF-8 locale the box-drawing characters become the terminal's
// line-drawing set (single lines only); other non-ASCII glyphs become "?".
const cchar_t* LineDrawing(uint8_t glyph) {
  switch (glyph) {
    case 0xC9: case 0xDA: case 0xD5: case 0xD6: return WACS_ULCORNER;
    case 0xBB: case 0xBF: case 0xB8: case 0xB7: return WACS_URCORNER;
    case 0xC8: case 0xC0: case 0xD4: case 0xD3: return WACS_LLCORNER;
    case 0xBC: case 0xD9: case 0xBE: case 0xBD: return WACS_LRCORNER;
    case 0xCD: case 0xC4: return WACS_HLINE;
    case 0xBA: case 0xB3: return WACS_VLINE;
    case 0xC7: case 0xC3: case 0xCC: case 0xC6: return WACS_LTEE;
    case 0xB6: case 0xB4: case 0xB9: case 0xB5: return WACS_RTEE;
    case 0xCB: case 0xC2: case 0xD1: case 0xD2: return WACS_TTEE;
    case 0xCA: case 0xC1: case 0xCF: case 0xD0: return WACS_BTEE;
    case 0xCE: case 0xC5: case 0xD8: case 0xD7: return WACS_PLUS;
    default: return nullptr;
  }
}

// A character typed on a UTF-8 keyboard as its code page 437 byte; 0 when
// code page 437 has no such character.
uint8_t Cp437FromUnicode(wint_t wch) {
  if (wch > 0 && wch < 128) return static_cast<uint8_t>(wch);
  for (int byte = 128; byte < 256; ++byte)
    if (Cp437ToUnicode(static_cast<uint8_t>(byte)) == static_cast<char32_t>(wch))
      return static_cast<uint8_t>(byte);
  return 0;
}

class TerminalFace : public ConsoleFace {
 public:
  bool Open() {
    // The locale decides whether the terminal takes UTF-8 (the glyphs) or
    // only ASCII (the line-drawing fallback).
    std::setlocale(LC_ALL, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // newterm, not initscr: an unknown TERM is an error to handle, not an exit.
    terminal_ = newterm(nullptr, stdout, stdin);
    if (terminal_ == nullptr) return false;
    set_term(terminal_);
    cbreak();                 // keys one at a time; Ctrl-C still raises SIGINT
    noecho();                 // the program echoes what it accepts
    nonl();                   // Enter arrives as 13, not 10
    keypad(stdscr, TRUE);     // special keys arrive as KEY_ codes
    nodelay(stdscr, TRUE);    // reading never blocks; waiting is done in poll()
    set_escdelay(25);         // a lone Esc is told from a sequence quickly
    SetUpColours();
    resize_seen_ = ResizeCount();
    return true;
  }

  // Draws at most every kDrawInterval, so a fast run of changes (the area
  // walk) is not slowed by the terminal; a change left over is drawn by the
  // next change, key poll or DrawNow.
  void ScreenChanged(const Screen& screen) override {
    if (restored_) return;
    pending_ = &screen;
    DrawPendingIfDue();
  }

  void DrawNow(const Screen& screen) override {
    if (restored_) return;
    Draw(screen);
  }

  bool KeyWaiting() override {
    if (restored_) return false;
    DrawPendingIfDue();
    if (keys_.empty()) TakeKey();
    return !keys_.empty();
  }

  uint8_t ReadKeyByte() override {
    if (!KeyWaiting()) return 0;
    uint8_t byte = keys_.front();
    keys_.pop_front();
    return byte;
  }

  bool WaitForKey() override {
    if (restored_) return false;
    int timeout = -1;
    for (;;) {
      // ncurses may already hold bytes it read earlier: ask it first.
      if (KeyWaiting()) return true;
      if (last_screen_ != nullptr) Draw(*last_screen_);  // repaints after a resize
      struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
      int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
      if (n < 0) {
        if (errno == EINTR) return true;  // a signal: let the console look at it
        return false;
      }
      if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) {
        DrainSignalWake();
        return true;
      }
      if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !(fds[0].revents & POLLIN))
        return false;  // the terminal is gone: no key can come
      // Bytes that did not make a key yet (the start of an escape sequence)
      // are held inside ncurses; look again shortly instead of blocking.
      timeout = n > 0 ? 2 * 25 : -1;
    }
  }

  void Bell() override {
    if (!restored_) beep();
  }

  void Restore() override {
    if (restored_ || terminal_ == nullptr) return;
    restored_ = true;
    curs_set(1);               // the cursor visible again
    attr_set(A_NORMAL, 0, nullptr);
    endwin();                  // modes, attributes and the normal screen back
    std::fflush(stdout);
    ::tcflush(STDIN_FILENO, TCIFLUSH);  // typed-ahead keys do not reach the shell
  }

  int ShowFinalText(const Screen& screen) override {
    errno = 0;
    std::fputs(ScreenText(screen).c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return errno != 0 ? errno : EIO;
    return 0;
  }

 private:
  void SetUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS > 128) {
      sixteen_ = true;
      colours_ = true;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg)
          init_pair(static_cast<short>(PairNumber(fg, bg)), static_cast<short>(AnsiColour(fg)),
                    static_cast<short>(AnsiColour(bg)));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      // 64 pairs are numbered 0-63, so pair 0 has to be black on black.
      colours_ = true;
      assume_default_colors(COLOR_BLACK, COLOR_BLACK);
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (bg != 0 || fg != 0)
            init_pair(static_cast<short>(PairNumber(fg, bg)), static_cast<short>(AnsiColour(fg)),
                      static_cast<short>(AnsiColour(bg)));
    }
  }

  // Pair numbers go through wattr_set/setcchar, which keep pairs COLOR_PAIR
  // would drop.
  int PairNumber(int fg, int bg) const {
    if (sixteen_) return 1 + bg * 16 + fg;
    return bg * 8 + (fg & 7);
  }

  void CellLook(uint8_t attribute, attr_t* attrs, short* pair) const {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    *attrs = A_NORMAL;
    *pair = 0;
    if (colours_) {
      *pair = static_cast<short>(PairNumber(fg, bg));
      if (!sixteen_ && (fg & 8)) *attrs |= A_BOLD;
    } else {
      if (bg != 0) *attrs |= A_REVERSE;
      if (fg & 8) *attrs |= A_BOLD;
    }
  }

  void MakeCell(const Cell& cell, cchar_t* out) const {
    attr_t attrs;
    short pair;
    CellLook(cell.attribute, &attrs, &pair);
    wchar_t text[2] = {L' ', L'\0'};
    if (utf8_) {
      text[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.glyph));
    } else if (cell.glyph >= 32 && cell.glyph < 127) {
      text[0] = static_cast<wchar_t>(cell.glyph);
    } else if (const cchar_t* line = LineDrawing(cell.glyph)) {
      attr_t line_attrs;
      short line_pair;
      getcchar(line, text, &line_attrs, &line_pair, nullptr);
      attrs |= line_attrs;  // the alternate character set
    } else if (cell.glyph != 0) {
      text[0] = L'?';
    }
    setcchar(out, text, attrs, pair, nullptr);
  }

  void DrawPendingIfDue() {
    if (pending_ != nullptr && MonotonicMilliseconds() - last_draw_ms_ >= kDrawInterval)
      Draw(*pending_);
  }

  void Draw(const Screen& screen) {
    pending_ = nullptr;
    last_screen_ = &screen;
    CheckResize();
    if (!repaint_ && screen.generation == drawn_generation_) return;
    int rows = std::min(LINES, kScreenRows);
    int columns = std::min(COLS, kScreenColumns);
    cchar_t cc;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < columns; ++col) {
        MakeCell(screen.cells[row][col], &cc);
        mvwadd_wch(stdscr, row, col, &cc);
      }
    bool visible = screen.cursor_start <= screen.cursor_end;
    curs_set(visible ? 1 : 0);
    wmove(stdscr, std::min(screen.cursor_row, rows) - 1, std::min(screen.cursor_column, columns) - 1);
    wnoutrefresh(stdscr);
    doupdate();
    drawn_generation_ = screen.generation;
    repaint_ = false;
    last_draw_ms_ = MonotonicMilliseconds();
  }

  // After SIGWINCH: take the new size and repaint everything.
  void CheckResize() {
    uint32_t count = ResizeCount();
    if (count == resize_seen_) return;
    resize_seen_ = count;
    struct winsize size = {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      resizeterm(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    repaint_ = true;
  }

  // Reads one key from ncurses, if any, into keys_ as PC key codes.
  void TakeKey() {
    wint_t wch = 0;
    int rc = wget_wch(stdscr, &wch);
    if (rc == ERR) return;
    if (rc == KEY_CODE_YES) {
      switch (wch) {
        case KEY_RESIZE: repaint_ = true; return;  // not a key: the next draw repaints
        case KEY_ENTER: keys_.push_back(13); return;     // the keypad's Enter
        case KEY_BACKSPACE: keys_.push_back(8); return;  // whatever the terminal sends for it
        default: Extended(SecondCode(static_cast<int>(wch))); return;
      }
    }
    if (wch == 0) {  // Ctrl-@, which the PC keyboard sends as 0, 3
      Extended(3);
      return;
    }
    if (wch == kEscape) {
      TakeEscape();
      return;
    }
    if (uint8_t code = Cp437FromUnicode(wch)) keys_.push_back(code);
  }

  // A lone Esc is the character 27. Esc followed at once by more is Alt and
  // a key, or a sequence ncurses does not know: one extended key, consumed
  // whole.
  void TakeEscape() {
    wint_t next = 0;
    int rc = wget_wch(stdscr, &next);
    if (rc == ERR) {
      keys_.push_back(kEscape);
      return;
    }
    if (rc == OK && (next == '[' || next == 'O')) {
      // Parameters and intermediates up to the final byte (0x40-0x7E).
      for (;;) {
        wint_t part = 0;
        int prc = wget_wch(stdscr, &part);
        if (prc != OK || (part >= 0x40 && part <= 0x7E)) break;
      }
    }
    Extended(kOtherKey);
  }

  void Extended(uint8_t second) {
    keys_.push_back(0);
    keys_.push_back(second);
  }

  SCREEN* terminal_ = nullptr;
  bool utf8_ = false;
  bool colours_ = false;
  bool sixteen_ = false;
  bool restored_ = false;
  bool repaint_ = true;  // draw even if the model has not changed
  uint64_t drawn_generation_ = 0;
  int64_t last_draw_ms_ = -kDrawInterval;
  const Screen* pending_ = nullptr;      // a change not drawn yet
  const Screen* last_screen_ = nullptr;  // the model this face draws
  uint32_t resize_seen_ = 0;
  std::deque<uint8_t> keys_;
};

TerminalFace terminal_face;

}  // namespace

ConsoleFace* CreateTerminalFace() { return terminal_face.Open() ? &terminal_face : nullptr; }
