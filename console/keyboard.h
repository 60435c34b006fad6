#pragma once
// Keyboard and line input: one key without waiting, the single-key choice,
// the line editor, and the cursor shape.

#include <cstdint>

#include "text/text_helpers.h"

// A set of 8-bit codes as a 256-bit map: code n is in the set when bit
// n mod 8 of byte n div 8 is set.
struct CharSet {
  uint8_t bits[32] = {};
};

// The codes `first` to `last`, inclusive.
constexpr CharSet CharRange(uint8_t first, uint8_t last) {
  CharSet set;
  for (int code = first; code <= last; ++code)
    set.bits[code / 8] = static_cast<uint8_t>(set.bits[code / 8] | 1u << (code % 8));
  return set;
}

constexpr bool InCharSet(const CharSet& set, uint8_t code) {
  return (set.bits[code / 8] >> (code % 8) & 1u) != 0;
}

extern const CharSet PrintableChars;  // 32 to 126
extern const CharSet DigitChars;      // "0" to "9"

// One key code without waiting: 0 for no key and for every extended key
// (whose second code is consumed with it).
uint8_t ReadKeyCode();
// Waits for one of the keys of `accepted` (either case), echoes it in upper
// case with a line end and returns it in `key`.
void AskChoice(char& key, const Text& accepted);
// How EditLine takes letters, echoes what is typed, and whether it paints
// the field first (in `foreground` on `background`, for `max_length`
// columns, white on black again after).
enum class TypedCase { Upper, AsTyped };
enum class Echo { Shown, Masked };
enum class Field { Drawn, Plain };
// Edits one line into `buffer`.
void EditLine(Text& buffer, const CharSet& accepted, int16_t max_length, uint8_t foreground,
              uint8_t background, TypedCase typed_case, Echo echo, Field field);
void SetCursorShape(uint8_t start_line, uint8_t end_line);
void ShowCursor();  // scan lines 6 to 7
void HideCursor();  // 14 to 0: start below end hides it
