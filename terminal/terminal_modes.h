#pragma once
// The line discipline modes a terminal face changes beyond what the
// terminal library does: flow control (Ctrl-S, Ctrl-Q) and the quit
// character (Ctrl-\) are off while a face runs, so those keys reach the
// program as plain control codes, and the modes found are put back after.

#include <termios.h>

struct SavedTerminalModes {
  bool saved = false;
  struct termios modes = {};
};

// Stops the process, as a job-control shell expects, until its process group
// is the foreground one of terminal `fd`: a run started in the background
// (`xferby 'C:\BBS' &`, then `fg`) takes the modes the terminal has in the
// foreground, not those of the shell's line editor meanwhile. True when the
// run may take the terminal: it is in the foreground, or `fd` is not the
// controlling terminal. False when it stays in the background: the stop does
// not happen (SIGTTIN ignored or blocked, a group with no shell to continue
// it), or a break or a signal that ends the run came while it was stopped
// (`kill %1` continues it), so that it ends instead of stopping again.
bool WaitUntilForeground(int fd);
// Remembers the modes of terminal `fd` as they are now.
void SaveTerminalModes(int fd, SavedTerminalModes* saved);
// Turns output flow control and the quit character off on `fd`, keeping
// every other mode as it is now.
void TurnOffFlowControlAndQuit(int fd);
// Puts back the modes remembered, if any.
void RestoreTerminalModes(int fd, const SavedTerminalModes& saved);
// The descriptor to draw on when standard input is a terminal: standard
// output when it is that terminal too, else the controlling terminal
// (/dev/tty), else standard input's terminal by name; -1 when none opens.
int TerminalOutputDescriptor();
