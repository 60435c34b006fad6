#pragma once
// The faces for a terminal on standard input: the live view (terminal
// face) and, for a terminal that cannot move its cursor, the line face.

#include "terminal/console_face.h"

enum class TerminalOpen {
  kOpened,              // the terminal face runs
  kNoCursorAddressing,  // the entry has no cursor addressing (TERM=dumb): use the line face
  kUnusable,            // nothing can be drawn
};

// Opens the terminal face drawing on `out_fd`, keys from standard input;
// `*face` is set when it opened.
TerminalOpen OpenTerminalFace(int out_fd, ConsoleFace** face);

// The line face: the screen's text shown as lines on `out_fd` and keys
// read as the terminal's line discipline delivers them.
ConsoleFace* OpenLineFace(int out_fd);
