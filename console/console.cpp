// The console services: the screen model, the face, breaks and signals.

#include "console/console.h"

#include <unistd.h>  // STDIN_FILENO: the descriptor's number only

#include <cstdlib>

#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/closed_streams.h"
#include "platform/standard_io.h"
#include "terminal/console_face.h"
#include "terminal/terminal_face.h"
#include "terminal/terminal_modes.h"

ConsoleFace* CreateScriptedFace();

namespace {

Screen the_screen;
ConsoleFace* face = nullptr;
uint32_t breaks_seen = 0;
std::string* output_log = nullptr;
bool skip_delays = false;
ConsoleEnd console_end = nullptr;

// A run that handed in no end is a fault of the program, not of its input.
[[noreturn]] void End(int termination_signal) {
  if (console_end != nullptr) console_end(termination_signal);
  std::abort();
}

void WriteRaw(const std::string& text) {
  if (output_log != nullptr) *output_log += text;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // Runs of plain bytes within a row at once, the rest one by one.
  for (size_t i = 0, n = text.size(); i < n;) {
    i += PutPlainBytes(the_screen, bytes + i, n - i);
    if (i < n && PutByte(the_screen, bytes[i++])) CurrentFace().Bell();
  }
  CurrentFace().ScreenChanged(the_screen);
}

[[noreturn]] void ActOnBreak() {
  WriteRaw("^C\r\n");
  End(0);
}

// Keys typed on a terminal get a face that shows the screen on it, even
// when standard output goes elsewhere (the final text still goes there);
// a terminal that cannot move its cursor gets the line face. Otherwise
// standard input is a script.
ConsoleFace* ChooseFace() {
  if (!StandardInputIsTerminal()) return CreateScriptedFace();
  int out_fd = TerminalOutputDescriptor();
  if (out_fd < 0) return CreateScriptedFace();
  // A run that stays in the background can read no key from the terminal,
  // and would wait for one for ever: its input ends at once, as a script's
  // does. One whose end came while it was stopped ends before any key.
  if (!WaitUntilForeground(STDIN_FILENO)) {
    EndStandardInput();
    return CreateScriptedFace();
  }
  ConsoleFace* terminal = nullptr;
  switch (OpenTerminalFace(out_fd, &terminal)) {
    case TerminalOpen::kOpened: return terminal;
    case TerminalOpen::kNoCursorAddressing: return OpenLineFace(out_fd);
    case TerminalOpen::kUnusable: break;
  }
  return CreateScriptedFace();
}

}  // namespace

ConsoleFace& CurrentFace() {
  if (face == nullptr) face = CreateScriptedFace();
  return *face;
}

void SetFace(ConsoleFace* f) { face = f; }

void SetConsoleEnd(ConsoleEnd end) { console_end = end; }

void StartConsole() {
  // Before any descriptor is opened: a closed standard input must not
  // become the signal pipe, read for keys that never come.
  OpenClosedStandardStreams();
  // A knob for the project's own process tests: the pauses are skipped.
  if (const char* v = std::getenv("XFERBY_NO_DELAY"); v != nullptr && v[0] == '1') skip_delays = true;
  InstallSignalHandlers();
  breaks_seen = BreakCount();
  SetFace(ChooseFace());
}

Screen& TheScreen() { return the_screen; }

void SetConsoleOutputLog(std::string* log) { output_log = log; }

void ConsoleCheckBreak() {
  if (int signo = TerminationSignal()) End(signo);
  uint32_t breaks = BreakCount();
  if (breaks != breaks_seen) {
    breaks_seen = breaks;
    ActOnBreak();
  }
}

void ConsoleWindow(int left, int top, int right, int bottom) {
  SetWindow(the_screen, left, top, right, bottom);
}

void ConsoleTextColour(int foreground) { SetTextColour(the_screen, foreground); }
void ConsoleBackground(int background) { SetBackgroundColour(the_screen, background); }

void ConsoleClear() {
  ConsoleCheckBreak();
  ClearWindow(the_screen);
  CurrentFace().ScreenChanged(the_screen);
}

void ConsoleWrite(const std::string& text) {
  ConsoleCheckBreak();
  WriteRaw(text);
}

void ConsoleWriteLine(const std::string& text) { ConsoleWrite(text + "\r\n"); }

int ConsoleCursorColumn() { return CursorColumnInWindow(the_screen); }
int ConsoleCursorRow() { return CursorRowInWindow(the_screen); }

void ConsoleGotoXY(int column, int row) {
  MoveCursorInWindow(the_screen, column, row);
  CurrentFace().ScreenChanged(the_screen);
}

bool ConsoleKeyPressed() {
  ConsoleCheckBreak();
  return CurrentFace().KeyWaiting();
}

uint8_t ConsoleReadKey() {
  ConsoleCheckBreak();
  return CurrentFace().ReadKeyByte();
}

void ConsoleWaitForKey() {
  CurrentFace().DrawNow(the_screen);
  for (;;) {
    ConsoleCheckBreak();
    if (CurrentFace().KeyWaiting()) return;
    // No key can ever come: the screen ends as on a break.
    if (!CurrentFace().WaitForKey()) {
      WriteRaw("^C\r\n");
      End(kConsoleInputEnded);
    }
  }
}

void ConsoleSetCursorShape(uint8_t start_line, uint8_t end_line) {
  the_screen.cursor_start = start_line;
  the_screen.cursor_end = end_line;
  ++the_screen.generation;
  CurrentFace().ScreenChanged(the_screen);
}

void ConsoleDelay(int ms) {
  ConsoleCheckBreak();
  CurrentFace().DrawNow(the_screen);
  if (DelayHook hook = CurrentDelayHook()) {
    hook(ms);
    return;
  }
  if (skip_delays) return;
  int64_t end = MonotonicMilliseconds() + ms;
  for (int64_t left = ms; left > 0; left = end - MonotonicMilliseconds()) {
    SleepMilliseconds(static_cast<int>(left));
    DrainSignalWake();
    ConsoleCheckBreak();
    CurrentFace().DrawNow(the_screen);  // a resize during the pause is redrawn
  }
}
