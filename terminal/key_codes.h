#pragma once
// The PC key codes that the faces make of the keys the line input acts on.

#include <cstdint>

constexpr uint8_t kBackspace = 8;  // DEL and Ctrl-H alike
constexpr uint8_t kEnter = 13;     // CR, and LF from a script or a keypad
