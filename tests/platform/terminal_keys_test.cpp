/*
 * Checks how bytes from a terminal become key codes. DecodeTerminalKey looks at the front of the
 * input and reports the bytes it consumed and the codes they make. Taking nothing means that the
 * key may still be incomplete, which is allowed only while the input is not final. Codes repeats
 * the call until the input is used up, and most tables here compare its whole result.
 */
#include "terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every key code the decoder makes from `bytes`, the rest decided as final.
std::vector<int> Codes(const std::string& bytes, const KeyCharset& charset = {}) {
  std::vector<int> out;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    DecodedKey key = DecodeTerminalKey(rest, true, charset);
    // Without this break an input that is never consumed would keep the loop running for ever.
    if (key.consumed == 0) {
      ADD_FAILURE() << "nothing taken from a final input";
      break;
    }
    // The count may be 0: a character with no code page 437 glyph is consumed but adds no code.
    for (int i = 0; i < key.count; ++i) out.push_back(key.codes[i]);
    rest.remove_prefix(key.consumed);
  }
  return out;
}

struct KeyCase {
  const char* what;
  std::string bytes;
  std::vector<int> codes;
};

TEST(TerminalKeys, SameCodesWhateverTheEntry) {
  // An extended key gives two codes, a 0 and then its number, so Up sent in both forms reads 0,
  // 72, 0, 72. A sequence not recognised gives 0, 255.
  const KeyCase cases[] = {
      {"DEL erases", "\x7f", {8}},
      {"Ctrl-H erases", "\x08", {8}},
      {"Enter, and LF as some keypads send it", "\r\n", {13, 13}},
      {"keypad Enter in application mode", "\x1bOM", {13}},
      {"keypad digits in application mode", "\x1bOp\x1bOq\x1bOy", {'0', '1', '9'}},
      {"keypad operators", "\x1bOj\x1bOk\x1bOm\x1bOn\x1bOo", {'*', '+', '-', '.', '/'}},
      {"Ctrl-S, Ctrl-Q, Ctrl-\\ are plain codes", "\x13\x11\x1c", {19, 17, 28}},
      {"Ctrl-U and Ctrl-N", "\x15\x0e", {21, 14}},
      {"Up in normal and application mode", "\x1b[A\x1bOA", {0, 72, 0, 72}},
      {"F1 in SS3 and CSI forms", "\x1bOP\x1b[11~", {0, 59, 0, 59}},
      {"F1 on the Linux console", "\x1b[[A", {0, 59}},
      {"F12, Delete, Page Down", "\x1b[24~\x1b[3~\x1b[6~", {0, 134, 0, 83, 0, 81}},
      {"Ctrl-Up with modifiers", "\x1b[1;5A", {0, 72}},
      {"an unknown sequence is one key", "\x1b[99;99z", {0, 255}},
      {"Alt-h is one extended key", "\x1bh", {0, 255}},
      {"a lone Esc", "\x1b", {27}},
      {"Ctrl-@", std::string(1, '\0'), {0, 3}},
      {"UTF-8 letters to code page 437", "\xc3\xa9\xc3\x87", {0x82, 0x80}},
      {"a character code page 437 lacks", "\xe2\x82\xac", {}},
      {"a broken UTF-8 byte", "\xc3" "A", {'A'}},
      // E0 83 87 would be U+00C7 (code page 437 0x80) in a form no encoder writes.
      {"an overlong form is no character", "\xe0\x83\x87" "A", {'A'}},
      {"plain text", "JOHN doe", {'J', 'O', 'H', 'N', ' ', 'd', 'o', 'e'}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(Codes(c.bytes), c.codes) << c.what;
}

TEST(TerminalKeys, WaitsForTheRestOfASequenceUnlessFinal) {
  const std::string partial[] = {"\x1b", "\x1b[", "\x1b[2", "\x1bO", "\x1b[[", "\xc3", "\xe2\x82"};
  for (const std::string& bytes : partial) {
    // The same bytes are tried both ways, so only the final flag decides between waiting and
    // taking them.
    EXPECT_EQ(DecodeTerminalKey(bytes, false, {}).consumed, 0u) << "not waiting on " << bytes.size() << " bytes";
    DecodedKey key = DecodeTerminalKey(bytes, true, {});
    EXPECT_EQ(key.consumed, bytes.size()) << "a final partial key is taken whole";
  }
  // A cut-off sequence never becomes characters: ESC [ 2 then nothing is one key.
  EXPECT_EQ(Codes("\x1b[2"), (std::vector<int>{0, 255}));
}

TEST(TerminalKeys, OneByteCharsetsGoThroughTheirTable) {
  // Latin-1 (no table): 0xE9 is é, code page 437 0x82; 0x9B is a C1 control, no key.
  EXPECT_EQ(Codes("\xe9\x9b", KeyCharset{false, nullptr}), (std::vector<int>{0x82}));
  // The table covers bytes 128 to 255, hence the index less 128. C1 maps to a letter without a
  // glyph and gives no key, so only the 0x82 for E9 remains.
  char32_t koi8[128] = {};
  koi8[0xC1 - 128] = U'а';  // no code page 437 glyph
  koi8[0xE9 - 128] = U'é';
  EXPECT_EQ(Codes("\xc1\xe9", KeyCharset{false, koi8}), (std::vector<int>{0x82}));
}

TEST(TerminalKeys, OverlongSequenceIsCutAndTakenAsOneKey) {
  // These 102 bytes have no closing letter. Even with more input allowed, the decoder must take a
  // piece of at most 32 bytes, or the sequence could grow without end.
  std::string noise = "\x1b[" + std::string(100, '1');
  DecodedKey key = DecodeTerminalKey(noise, false, {});
  EXPECT_GT(key.consumed, 0u);
  EXPECT_LE(key.consumed, 32u);
  EXPECT_EQ(key.count, 2);
}

}  // namespace
