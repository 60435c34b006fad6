#pragma once
// Turns the bytes a terminal sends for its keys into PC key codes, the same
// under every terminal entry: DEL and Ctrl-H are Backspace (8), CR and LF
// are Enter (13), the keypad's Enter and digits in application mode are
// Enter and digits, and
// every other key that is not a plain character (arrows, function keys,
// Alt combinations, sequences nobody knows) is an extended key, 0 and a
// second code. A pure function over bytes, so tests feed it strings.

#include <cstddef>
#include <cstdint>
#include <string_view>

// How bytes of 128 and above are characters: UTF-8, or one byte each.
struct KeyCharset {
  bool utf8 = true;
  // For a one-byte charset: the Unicode character of each byte 128-255
  // (0 where the byte is no character); nullptr takes them as Latin-1.
  const char32_t* high = nullptr;
};

struct DecodedKey {
  // Bytes taken from the front of the input; 0 when they may be the start
  // of a longer key and more bytes are due (see `final`).
  size_t consumed = 0;
  int count = 0;  // key codes made: 0 (bytes that make no key), 1 or 2
  uint8_t codes[2] = {0, 0};
};

// Decodes the first key of `bytes` (not empty). `final` says no more bytes
// are coming soon: a lone Esc is then the key Esc, and a sequence cut short
// is one extended key.
DecodedKey DecodeTerminalKey(std::string_view bytes, bool final, const KeyCharset& charset);
