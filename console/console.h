#pragma once
// The text console the program writes to: the DOS console services over the
// screen model and the current face. Every read and write first acts on a
// pending break ("^C", a line end, exit 255) or termination signal.

#include <cstdint>
#include <string>

#include "terminal/screen.h"

// Chooses the face (terminal when standard input and output are both
// terminals, scripted otherwise) and installs the signal handlers.
void StartConsole();

// What ends the run on a break (`termination_signal` 0), on input that
// ended at a prompt (kConsoleInputEnded) or on a termination signal: the
// run's own end, handed in before the console starts, which decides the
// exit code. It must not return.
constexpr int kConsoleInputEnded = -1;
using ConsoleEnd = void (*)(int termination_signal);
void SetConsoleEnd(ConsoleEnd end);

Screen& TheScreen();

void ConsoleWindow(int left, int top, int right, int bottom);
void ConsoleTextColour(int foreground);
void ConsoleBackground(int background);
void ConsoleClear();
void ConsoleWrite(const std::string& text);
void ConsoleWriteLine(const std::string& text);  // text then CR LF
int ConsoleCursorColumn();                        // relative to the window
int ConsoleCursorRow();
void ConsoleGotoXY(int column, int row);          // relative to the window
// Whether a key is waiting; never blocks.
bool ConsoleKeyPressed();
// Reads one key code; only meaningful when ConsoleKeyPressed() is true.
uint8_t ConsoleReadKey();
// Blocks until a key is waiting; a break when input has ended.
void ConsoleWaitForKey();
void ConsoleSetCursorShape(uint8_t start_line, uint8_t end_line);
// Draws the model now and waits `ms` milliseconds.
void ConsoleDelay(int ms);
// Acts on a pending break or termination signal.
void ConsoleCheckBreak();
// For tests: every byte written to the console is appended to `log`.
void SetConsoleOutputLog(std::string* log);
