// The line face, for a terminal that cannot move its cursor (TERM=dumb, an
// editor's shell buffer): the screen's rows are printed as lines when they
// change, a waiting prompt's row up to the cursor without its line end, so
// the answer is typed after it; keys are the bytes the terminal's line
// discipline delivers, a line at a time, echoed by the terminal itself.
// Nothing but text is written: no escape sequence at all.

#include <unistd.h>  // STDIN_FILENO, STDOUT_FILENO: the descriptors' numbers only

#include <string>

#include "platform/clock.h"
#include "platform/descriptor_write.h"
#include "platform/signals.h"
#include "terminal/byte_keys.h"
#include "terminal/console_face.h"
#include "terminal/screen_text.h"
#include "terminal/terminal_device.h"
#include "terminal/terminal_face.h"
#include "terminal/terminal_modes.h"

namespace {

constexpr int64_t kProgressInterval = 1000;  // ms between progress lines while the walk runs

bool CursorVisible(const Screen& s) { return s.cursor_start <= s.cursor_end; }

// The cursor's row up to the cursor, blanks kept: the prompt the answer
// follows.
std::string PromptText(const Screen& s, const GlyphEncoding& encoding) {
  std::string out;
  for (int col = 1; col < s.cursor_column; ++col) out += encoding.text[s.cells[s.cursor_row - 1][col - 1].glyph];
  return out;
}

class LineFace : public ConsoleFace {
 public:
  void Open(int out_fd) {
    out_fd_ = out_fd;
    SaveTerminalModes(STDIN_FILENO, &found_modes_);
    TurnOffFlowControlAndQuit(STDIN_FILENO);
    continues_seen_ = ContinueCount();
  }

  // While the walk runs (no prompt), its progress row is printed now and
  // then.
  void ScreenChanged(const Screen& screen) override {
    if (restored_) return;
    AfterContinue();
    if (CursorVisible(screen)) return;
    if (MonotonicMilliseconds() - last_show_ms_ >= kProgressInterval) Show(screen);
  }

  void DrawNow(const Screen& screen) override {
    if (restored_) return;
    AfterContinue();
    Show(screen);
  }

  bool KeyWaiting() override {
    if (!restored_) AfterContinue();
    return keys_.KeyWaiting();
  }
  uint8_t ReadKeyByte() override { return keys_.ReadKeyByte(); }
  bool WaitForKey() override {
    if (!restored_) AfterContinue();
    return keys_.WaitForKey();
  }

  void Bell() override {
    if (!restored_) WriteAllToDescriptor(out_fd_, "\a", 1);
  }

  void Restore() override {
    if (restored_) return;
    restored_ = true;
    RestoreTerminalModes(STDIN_FILENO, found_modes_);
    DiscardTypedAhead(STDIN_FILENO);  // typed-ahead keys do not reach the shell
  }

  bool OnTerminal() const override { return true; }

  // What the terminal has not been shown yet; the whole text as well when
  // standard output is not the terminal.
  int ShowFinalText(const Screen& screen) override {
    int err = Show(screen, /*at_end=*/true);
    if (out_fd_ != STDOUT_FILENO) err = WriteFinalScreenText(screen);
    return err;
  }

 private:
  // After Ctrl-Z and fg the shell has put its own modes back: flow control
  // and the quit character go off again, and a waiting prompt's row is
  // printed anew (from the line's start, so a continue without the shell's
  // output only prints it over itself).
  void AfterContinue() {
    uint32_t continues = ContinueCount();
    if (continues == continues_seen_) return;
    continues_seen_ = continues;
    TurnOffFlowControlAndQuit(STDIN_FILENO);
    if (open_row_ != 0) {
      std::string again = "\r" + shown_[open_row_ - 1];
      WriteAllToDescriptor(out_fd_, again.data(), again.size());
    }
  }

  // Returns 0, or the errno of a write to the terminal that failed. At the
  // end no prompt waits, whatever the cursor shows: every row is finished
  // with its line end, so what runs next starts on a line of its own.
  int Show(const Screen& s, bool at_end = false) {
    const GlyphEncoding& encoding = TerminalGlyphs();
    bool prompt = !at_end && CursorVisible(s);
    std::string out;
    if (open_row_ != 0) out += CloseOpenRow(s, encoding, prompt);
    for (int row = 1; row <= kScreenRows; ++row) {
      if (row == open_row_ || (prompt && row == s.cursor_row)) continue;
      std::string text = RowTextIn(s, row, encoding);
      if (text == shown_[row - 1]) continue;
      if (!text.empty()) out += text + "\n";  // a cleared row is not printed
      shown_[row - 1] = text;
    }
    if (prompt && open_row_ == 0) {
      std::string text = PromptText(s, encoding);
      if (!text.empty()) {
        out += text;
        shown_[s.cursor_row - 1] = text;
        open_row_ = s.cursor_row;
        lines_at_open_ = keys_.LinesRead();
      }
    }
    last_show_ms_ = MonotonicMilliseconds();
    return WriteAllToDescriptor(out_fd_, out.data(), out.size());
  }

  // The row printed without its line end. Once a line has come in, the
  // terminal has echoed it and its Enter; a prompt still waiting on the
  // same row gets what was added to it; otherwise the row is finished here.
  std::string CloseOpenRow(const Screen& s, const GlyphEncoding& encoding, bool prompt) {
    std::string& before = shown_[open_row_ - 1];
    std::string now = RowTextIn(s, open_row_, encoding);
    if (keys_.LinesRead() > lines_at_open_) {
      before = now;
      open_row_ = 0;
      return "";
    }
    if (prompt && s.cursor_row == open_row_) {
      std::string text = PromptText(s, encoding);
      if (text.starts_with(before)) {
        std::string added = text.substr(before.size());
        before = text;
        return added;
      }
    }
    std::string out = now.starts_with(before) ? now.substr(before.size()) : "\n" + now;
    before = now;
    open_row_ = 0;
    return out + "\n";
  }

  ByteKeys keys_{STDIN_FILENO};
  int out_fd_ = STDOUT_FILENO;
  SavedTerminalModes found_modes_;
  bool restored_ = false;
  std::string shown_[kScreenRows];  // each row's text as last printed
  int open_row_ = 0;                // the row printed without its line end, or 0
  uint64_t lines_at_open_ = 0;
  uint32_t continues_seen_ = 0;
  int64_t last_show_ms_ = -kProgressInterval;
};

LineFace line_face;

}  // namespace

ConsoleFace* OpenLineFace(int out_fd) {
  line_face.Open(out_fd);
  return &line_face;
}
