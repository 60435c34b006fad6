// The terminal face: draws the screen model with ncursesw.

#include "platform/console_face.h"

// Not yet available: the scripted face is used instead.
ConsoleFace* CreateTerminalFace() { return nullptr; }
