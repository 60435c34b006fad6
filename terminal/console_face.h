#pragma once
// A face of the console: what shows the screen model and supplies keys.
// There are three: the terminal face draws the model live with ncursesw;
// the line face, for a terminal that cannot move its cursor, prints rows
// as lines and reads keys a line at a time; the scripted face reads keys
// from standard input and draws nothing.

#include <cstdint>

#include "terminal/screen.h"

class ConsoleFace {
 public:
  virtual ~ConsoleFace() = default;
  // The model changed; a face may draw now or later.
  virtual void ScreenChanged(const Screen& screen) = 0;
  // Draw now: before a pause, a prompt and the end of the run.
  virtual void DrawNow(const Screen& screen) = 0;
  // Whether a key code is waiting; never blocks.
  virtual bool KeyWaiting() = 0;
  // The next key code; only called when one is waiting. An extended key
  // is 0 followed by its second code.
  virtual uint8_t ReadKeyByte() = 0;
  // Blocks until a key waits or a signal arrives. Returns false when no key
  // can ever come (input ended): the caller treats it as a break.
  virtual bool WaitForKey() = 0;
  virtual void Bell() = 0;
  // Puts the terminal back as it was found; safe to call twice.
  virtual void Restore() = 0;
  // Prints the screen's text at the end of the run, after Restore.
  // Returns 0, or the errno of a write that failed (the text is lost).
  virtual int ShowFinalText(const Screen& screen) = 0;
  // Whether the run is shown on a terminal (the terminal and line faces).
  virtual bool OnTerminal() const { return false; }
};

// The face of this run; chosen once at start (see StartConsole).
ConsoleFace& CurrentFace();
// Installs `face` (not owned); used by StartConsole and by tests.
void SetFace(ConsoleFace* face);
