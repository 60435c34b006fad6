// The key decoder of the terminal face. Sequences are told apart by their
// shape (ECMA-48 CSI and SS3), never by the terminal entry, so a key works
// whatever TERM says.

#include "terminal/terminal_keys.h"

#include "terminal/key_codes.h"
#include "text/cp437.h"
#include "text/utf8_sequence.h"

namespace {

constexpr uint8_t kEscape = 27;
constexpr uint8_t kDelete = 127;
constexpr uint8_t kLineFeed = 10;
// Keys that carry no PC code of their own still need a nonzero second code.
constexpr uint8_t kOtherKey = 0xFF;
// A sequence longer than this without its final byte is noise, taken whole.
constexpr size_t kLongestSequence = 32;

DecodedKey Plain(size_t consumed, uint8_t code) { return {consumed, 1, {code, 0}}; }
DecodedKey Extended(size_t consumed, uint8_t second) { return {consumed, 2, {0, second}}; }
DecodedKey Nothing(size_t consumed) { return {consumed, 0, {0, 0}}; }
DecodedKey NeedMore() { return {0, 0, {0, 0}}; }

// The PC second code of a cursor or editing key by its final byte, shared
// by CSI and SS3 forms (ESC [ A and ESC O A are both Up).
uint8_t CursorKeyCode(char final_byte) {
  switch (final_byte) {
    case 'A': return 72;  // Up
    case 'B': return 80;  // Down
    case 'C': return 77;  // Right
    case 'D': return 75;  // Left
    case 'H': return 71;  // Home
    case 'F': return 79;  // End
    case 'Z': return 15;  // Shift-Tab
    default: return 0;
  }
}

// CSI n ~ as xterm, the Linux console, screen and tmux send it.
uint8_t TildeKeyCode(int n) {
  switch (n) {
    case 1: case 7: return 71;   // Home
    case 4: case 8: return 79;   // End
    case 2: return 82;           // Insert
    case 3: return 83;           // Delete
    case 5: return 73;           // Page Up
    case 6: return 81;           // Page Down
    case 11: case 12: case 13: case 14: case 15: return static_cast<uint8_t>(59 + n - 11);  // F1-F5
    case 17: case 18: case 19: case 20: case 21: return static_cast<uint8_t>(64 + n - 17);  // F6-F10
    case 23: return 133;         // F11
    case 24: return 134;         // F12
    default: return kOtherKey;
  }
}

// ESC O x: the keypad in application mode sends its Enter and its digits
// this way; they are the plain keys they are labelled with.
DecodedKey Ss3Key(size_t consumed, char final_byte) {
  if (final_byte == 'M') return Plain(consumed, kEnter);
  if (final_byte >= 'p' && final_byte <= 'y') return Plain(consumed, static_cast<uint8_t>('0' + final_byte - 'p'));
  switch (final_byte) {
    case 'j': return Plain(consumed, '*');
    case 'k': return Plain(consumed, '+');
    case 'l': return Plain(consumed, ',');
    case 'm': return Plain(consumed, '-');
    case 'n': return Plain(consumed, '.');
    case 'o': return Plain(consumed, '/');
    case 'X': return Plain(consumed, '=');
    case 'P': case 'Q': case 'R': case 'S': return Extended(consumed, static_cast<uint8_t>(59 + final_byte - 'P'));
    default: break;
  }
  uint8_t code = CursorKeyCode(final_byte);
  return Extended(consumed, code != 0 ? code : kOtherKey);
}

// ESC followed by `bytes[1]` and more.
DecodedKey EscapeKey(std::string_view bytes, bool final) {
  if (bytes.size() == 1) return final ? Plain(1, kEscape) : NeedMore();
  char kind = bytes[1];
  if (kind != '[' && kind != 'O') return Extended(2, kOtherKey);  // Alt and a key
  // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
  if (kind == '[' && bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() == 3) return final ? Extended(3, kOtherKey) : NeedMore();
    char f = bytes[3];
    return Extended(4, f >= 'A' && f <= 'E' ? static_cast<uint8_t>(59 + f - 'A') : kOtherKey);
  }
  // Parameter bytes (0x30-0x3F) and intermediates (0x20-0x2F) up to the
  // final byte (0x40-0x7E).
  int first_number = 0;  // the first parameter, where CSI n ~ names its key
  bool in_first = true;
  for (size_t i = 2; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
      if (kind == 'O') return Ss3Key(i + 1, static_cast<char>(c));
      if (c == '~') return Extended(i + 1, TildeKeyCode(first_number));
      uint8_t code = CursorKeyCode(static_cast<char>(c));
      return Extended(i + 1, code != 0 ? code : kOtherKey);
    }
    if (c < 0x20 || c > 0x3F) return Extended(i, kOtherKey);  // broken off: the sequence so far
    if (i + 1 >= kLongestSequence) return Extended(i + 1, kOtherKey);
    if (in_first && c >= '0' && c <= '9')
      first_number = first_number < 1000 ? first_number * 10 + (c - '0') : first_number;
    else
      in_first = false;
  }
  return final ? Extended(bytes.size(), kOtherKey) : NeedMore();
}

// A character typed beyond ASCII as the code page 437 byte of the same
// glyph; nothing when it has none, or only a control byte's glyph.
DecodedKey HighGlyph(size_t consumed, char32_t c) {
  uint8_t code = 0;
  if (UnicodeToCp437(c, &code) && code >= 128) return Plain(consumed, code);
  return Nothing(consumed);
}

// A character of 128 and above as its code page 437 byte, if it has one.
DecodedKey HighCharacter(std::string_view bytes, bool final, const KeyCharset& charset) {
  unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (!charset.utf8) {
    char32_t c = charset.high != nullptr ? charset.high[lead - 128] : lead;
    return HighGlyph(1, c);
  }
  Utf8Sequence sequence = DecodeUtf8Sequence(bytes);
  switch (sequence.form) {
    case Utf8Form::kValid: return HighGlyph(sequence.length, sequence.code_point);
    case Utf8Form::kCutShort: return final ? Nothing(sequence.length) : NeedMore();
    case Utf8Form::kMalformed: break;
  }
  return Nothing(sequence.length);  // a byte that broke the sequence off begins the next key
}

}  // namespace

DecodedKey DecodeTerminalKey(std::string_view bytes, bool final, const KeyCharset& charset) {
  unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first == kEscape) return EscapeKey(bytes, final);
  if (first == kDelete || first == kBackspace) return Plain(1, kBackspace);
  // Some terminals send LF for the keypad's Enter in numeric mode; Ctrl-J
  // is Enter too, as it is for a script.
  if (first == kLineFeed) return Plain(1, kEnter);
  if (first == 0) return Extended(1, 3);  // Ctrl-@, which the PC keyboard sends as 0, 3
  if (first < 128) return Plain(1, first);
  return HighCharacter(bytes, final, charset);
}
