// The terminal face: draws the screen model with ncursesw in the 16 PC
// colours and code page 437 glyphs. Keys are read from the terminal here,
// not through the library, and decoded by their shape (terminal_keys), so
// they work whatever the terminal entry says. Only this file and the
// built-in terminfo, which places capabilities by the library's own name
// tables, include curses.h: the terminal layer is the one that links
// ncursesw.

#define NCURSES_WIDECHAR 1

#include <curses.h>
#include <term.h>
#include <unistd.h>  // STDIN_FILENO, STDOUT_FILENO: the descriptors' numbers only

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/input_read.h"
#include "platform/signals.h"
#include "platform/standard_io.h"
#include "platform/stderr_line.h"
#include "terminal/builtin_terminfo.h"
#include "terminal/console_face.h"
#include "terminal/screen_text.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_face.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_modes.h"
#include "text/cp437.h"

// term.h names capabilities as macros; these two clash with words used here.
#undef lines
#undef columns

namespace {

constexpr int64_t kDrawInterval = 30;  // ms between draws while the model changes fast
constexpr int64_t kEscapeWaitMs = 25;  // a lone Esc is told from a sequence by this quiet spell
// The smallest terminal that shows the whole view: row 25 is always blank.
constexpr int kNeededRows = 24;
constexpr int kNeededColumns = kScreenColumns;

// PC colour n is ANSI colour {0,4,2,6,1,5,3,7}[n & 7], bright when n & 8.
int AnsiColour(int pc) {
  static constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc & 7] | (pc & 8);
}

// Without a UTF-8 locale the box-drawing characters become the terminal's
// line-drawing set (single lines only).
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

// Whether a terminal capability is present (tigetstr gives -1 for a name
// that is no string capability, nullptr for one the entry lacks).
bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && value[0] != '\0';
}

FILE* tputs_target = nullptr;
int PutTerminalChar(int c) { return std::fputc(c, tputs_target); }

// Sets an environment variable for the length of a call and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};


class TerminalFace : public ConsoleFace {
 public:
  TerminalOpen Open(int out_fd) {
    // The locale decides whether the terminal takes UTF-8 (the glyphs) or
    // an 8-bit or ASCII encoding (the line-drawing fallback); the library
    // draws in the program's locale, so it is set here. A category naming
    // a locale this machine lacks (LC_TIME=xx_XX, say) fails the whole
    // call; the character type alone is what the library needs.
    if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_CTYPE, "");
    charset_.utf8 = TerminalGlyphs().utf8;
    if (!charset_.utf8) {
      for (int byte = 128; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        wchar_t wc = 0;
        mbstate_t state = {};
        size_t n = std::mbrtowc(&wc, &c, 1, &state);
        locale_high_[byte - 128] = n == 1 ? static_cast<char32_t>(wc) : 0;
      }
      charset_.high = locale_high_;
    }
    out_fd_ = out_fd;
    out_ = out_fd == STDOUT_FILENO ? stdout : DescriptorStream(out_fd);
    if (out_ == nullptr) return TerminalOpen::kUnusable;
    SaveTerminalModes(in_fd_, &found_modes_);

    const char* term = std::getenv("TERM");
    if (!OpenTerminal(term != nullptr && term[0] != '\0' ? term : nullptr)) {
      // No entry on this machine: the built-in ANSI description, read from
      // the value of TERMINFO for this one call.
      ScopedEnv entry("TERMINFO", BuiltinTerminfoValue());
      if (!OpenTerminal(kBuiltinTerminalName)) return TerminalOpen::kUnusable;
      builtin_ = true;
      missing_term_ = term != nullptr ? term : "";
    }
    if (!HasCapability("cup")) {
      // A terminal that cannot move its cursor (dumb) gets the line face.
      endwin();
      delscreen(terminal_);
      terminal_ = nullptr;
      RestoreTerminalModes(in_fd_, found_modes_);
      return TerminalOpen::kNoCursorAddressing;
    }
    alternate_screen_ = HasCapability("smcup");
    cbreak();               // keys one at a time; Ctrl-C still raises SIGINT
    noecho();               // the program echoes what it accepts
    nonl();                 // Enter arrives as 13, not 10
    typeahead(-1);          // keys are read here: the library never looks at the input
    TurnOffFlowControlAndQuit(in_fd_);
    def_prog_mode();        // these modes come back after Ctrl-Z and fg
    SetUpColours();
    resize_seen_ = ResizeCount();
    continues_seen_ = ContinueCount();
    return TerminalOpen::kOpened;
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
    if (keys_.empty()) {
      if (!ended_ && InputReadyNow(in_fd_)) ReadInput();
      DecodeInput();
    }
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
    for (;;) {
      if (KeyWaiting()) return true;
      // A hang-up or a failed read: no key can ever come.
      if (ended_) return false;
      if (last_screen_ != nullptr) Draw(*last_screen_);  // repaints after a resize
      // Bytes that did not make a key yet (the start of an escape
      // sequence) are decided once the escape wait has passed.
      int timeout = -1;
      if (!input_.empty())
        timeout = static_cast<int>(std::max<int64_t>(1, kEscapeWaitMs - (MonotonicMilliseconds() - last_byte_ms_)));
      InputWait wait = WaitForInputOrWake(in_fd_, timeout);
      if (wait.failed) {
        if (wait.error == EINTR) return true;  // a signal: let the console look at it
        ended_ = true;
        return false;
      }
      if (wait.woken) {
        DrainSignalWake();
        return true;
      }
      if (wait.input) ReadInput();
    }
  }

  void Bell() override {
    if (!restored_) beep();
  }

  void Restore() override {
    if (restored_ || terminal_ == nullptr) return;
    restored_ = true;
    // The live view goes before the final text is printed, so nothing
    // stands twice. Without an alternate screen `clear` takes it once the
    // library has let go, and leaves the cursor at the top for the final
    // text. Otherwise (or with no `clear`) it is erased while still shown:
    // a terminal may ignore the switch back to the normal screen, as GNU
    // screen does by default.
    const bool clear_after = !alternate_screen_ && HasCapability("clear");
    attr_set(A_NORMAL, 0, nullptr);
    bkgdset(' ');
    if (!clear_after) erase();
    curs_set(1);               // the cursor visible again
    refresh();
    endwin();                  // modes, attributes and the normal screen back
    if (clear_after) {
      tputs_target = out_;
      tputs(tigetstr("clear"), 1, PutTerminalChar);
    }
    std::fflush(out_);
    RestoreTerminalModes(in_fd_, found_modes_);
    DiscardTypedAhead(in_fd_);  // typed-ahead keys do not reach the shell
  }

  bool OnTerminal() const override { return true; }

  int ShowFinalText(const Screen& screen) override {
    int err = 0;
    // On a terminal that has hung up, nothing can show the text.
    if (!(ended_ && out_fd_ == STDOUT_FILENO)) {
      std::fflush(stdout);
      err = WriteFinalScreenText(screen);
    }
    if (builtin_) WriteStandardErrorLine(BuiltinNotice());
    return err;
  }

 private:
  // newterm, not initscr: an unknown TERM is an error to handle, not an
  // exit. The library is handed a size no larger than the view needs, so
  // a terminal reporting a huge one costs nothing.
  bool OpenTerminal(const char* type) {
    int rows = 0, columns = 0;
    TerminalSize(out_fd_, &rows, &columns);
    real_rows_ = rows;
    real_columns_ = columns;
    if (rows > 0 && columns > 0) {
      ScopedEnv lines("LINES", std::to_string(std::min(rows, kScreenRows)));
      ScopedEnv cols("COLUMNS", std::to_string(std::min(columns, kScreenColumns)));
      terminal_ = newterm(type, out_, stdin);
    } else {
      terminal_ = newterm(type, out_, stdin);
    }
    if (terminal_ == nullptr) return false;
    set_term(terminal_);
    if (rows <= 0 || columns <= 0) {
      real_rows_ = LINES;
      real_columns_ = COLS;
    }
    return true;
  }

  std::string BuiltinNotice() const {
    if (missing_term_.empty())
      return "TERM is not set; the screen was drawn with a built-in ANSI description. "
             "Set TERM to your terminal's type (for example TERM=xterm-256color).";
    std::string hint = missing_term_ == "xterm-kitty" ? "kitty-terminfo" : "ncurses-term";
    return "no terminal description for TERM=" + missing_term_ +
           " on this machine; the screen was drawn with a built-in ANSI one. Install it (Debian: apt-get install " +
           hint + ") or copy it from a machine that has it: infocmp -x " + missing_term_ + " | ssh HOST tic -x -";
  }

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
    const GlyphEncoding& glyphs = TerminalGlyphs();
    if (glyphs.utf8 || (glyphs.exact[cell.glyph] && cell.glyph != 0)) {
      text[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.glyph));
    } else if (const cchar_t* line = LineDrawing(cell.glyph)) {
      attr_t line_attrs;
      short line_pair;
      getcchar(line, text, &line_attrs, &line_pair, nullptr);
      attrs |= line_attrs;  // the alternate character set
    } else {
      text[0] = static_cast<wchar_t>(AsciiStandIn(cell.glyph));
    }
    setcchar(out, text, attrs, pair, nullptr);
  }

  void DrawPendingIfDue() {
    if (pending_ != nullptr && MonotonicMilliseconds() - last_draw_ms_ >= kDrawInterval)
      Draw(*pending_);
  }

  bool TooSmall() const { return real_rows_ < kNeededRows || real_columns_ < kNeededColumns; }

  void Draw(const Screen& screen) {
    pending_ = nullptr;
    last_screen_ = &screen;
    CheckResize();
    if (TooSmall()) {
      if (repaint_) DrawSizeNotice();
    } else if (repaint_ || screen.generation != drawn_generation_) {
      DrawModel(screen);
    }
    repaint_ = false;
    last_draw_ms_ = MonotonicMilliseconds();
  }

  void DrawModel(const Screen& screen) {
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
  }

  // In place of a view that would be cut off: what size is needed and what
  // the terminal has. Keys, pauses and the walk go on underneath.
  void DrawSizeNotice() {
    // Light grey on black, whatever the colours: with 8 of them pair 0 is
    // black on black.
    const short pair = colours_ ? static_cast<short>(PairNumber(7, 0)) : 0;
    attr_set(A_NORMAL, pair, nullptr);
    bkgdset(' ' | COLOR_PAIR(pair));
    erase();
    const std::string lines[] = {
        "XFERBY needs a terminal of " + std::to_string(kNeededColumns) + " x " + std::to_string(kNeededRows) + ".",
        "This one is " + std::to_string(real_columns_) + " x " + std::to_string(real_rows_) + ".",
        "Enlarge it to go on.",
    };
    int row = 0;
    for (const std::string& line : lines) {
      if (row >= LINES) break;
      mvaddnstr(row++, 0, line.c_str(), std::max(0, std::min(COLS, static_cast<int>(line.size()))));
    }
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
    drawn_generation_ = 0;  // the full view is drawn anew once the terminal is large enough
  }

  // After SIGWINCH, and after a stop (Ctrl-Z and fg): take the size anew
  // and repaint everything. A terminal resized while the run was stopped
  // sends the run no SIGWINCH, since it was not the foreground job then.
  void CheckResize() {
    uint32_t count = ResizeCount();
    uint32_t continues = ContinueCount();
    if (count == resize_seen_ && continues == continues_seen_) return;
    resize_seen_ = count;
    continues_seen_ = continues;
    int rows = 0, columns = 0;
    TerminalSize(out_fd_, &rows, &columns);
    if (rows > 0 && columns > 0) {
      real_rows_ = rows;
      real_columns_ = columns;
      resizeterm(std::min(rows, kScreenRows), std::min(columns, kScreenColumns));
    }
    clearok(curscr, TRUE);
    repaint_ = true;
  }

  // Reads what the terminal has sent; its end (a hang-up) ends the keys.
  void ReadInput() {
    switch (AppendInput(in_fd_, input_)) {
      case InputRead::kBytes: last_byte_ms_ = MonotonicMilliseconds(); break;
      case InputRead::kEnded: ended_ = true; break;
      case InputRead::kNothing: break;
    }
  }

  void DecodeInput() {
    while (!input_.empty()) {
      bool final = ended_ || MonotonicMilliseconds() - last_byte_ms_ >= kEscapeWaitMs;
      DecodedKey key = DecodeTerminalKey(input_, final, charset_);
      if (key.consumed == 0) return;  // the rest of a sequence is due
      input_.erase(0, key.consumed);
      for (int i = 0; i < key.count; ++i) keys_.push_back(key.codes[i]);
    }
  }

  SCREEN* terminal_ = nullptr;
  int in_fd_ = STDIN_FILENO;
  int out_fd_ = STDOUT_FILENO;
  FILE* out_ = nullptr;
  SavedTerminalModes found_modes_;
  bool builtin_ = false;
  std::string missing_term_;
  bool alternate_screen_ = false;
  KeyCharset charset_;
  char32_t locale_high_[128] = {};
  bool colours_ = false;
  bool sixteen_ = false;
  bool restored_ = false;
  bool ended_ = false;
  bool repaint_ = true;  // draw even if the model has not changed
  int real_rows_ = 0;
  int real_columns_ = 0;
  uint64_t drawn_generation_ = 0;
  int64_t last_draw_ms_ = -kDrawInterval;
  const Screen* pending_ = nullptr;      // a change not drawn yet
  const Screen* last_screen_ = nullptr;  // the model this face draws
  uint32_t resize_seen_ = 0;
  uint32_t continues_seen_ = 0;
  std::string input_;                    // bytes read that make no whole key yet
  int64_t last_byte_ms_ = 0;
  std::deque<uint8_t> keys_;
};

TerminalFace terminal_face;

}  // namespace

TerminalOpen OpenTerminalFace(int out_fd, ConsoleFace** face) {
  TerminalOpen result = terminal_face.Open(out_fd);
  *face = result == TerminalOpen::kOpened ? &terminal_face : nullptr;
  return result;
}
