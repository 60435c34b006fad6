// Keyboard and line input over the console's key services. A prompt with no
// key waiting blocks in the console instead of polling in a tight loop.

#include "console/keyboard.h"

#include <string>

#include "console/console.h"
#include "terminal/key_codes.h"

constexpr CharSet PrintableChars = CharRange(32, 126);
constexpr CharSet DigitChars = CharRange('0', '9');

namespace {

constexpr uint8_t kCtrlN = 14;
constexpr uint8_t kCtrlU = 21;
constexpr uint8_t kCtrlX = 24;
constexpr const char* kErase = "\b \b";  // left, blank over the character, left again

uint8_t UpperKey(uint8_t code) { return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code; }

// After a poll that found nothing: block until a key is waiting (a break if
// no key can ever come), so the next poll finds one.
void WaitWhenIdle(uint8_t code) {
  if (code == 0 && !ConsoleKeyPressed()) ConsoleWaitForKey();
}

}  // namespace

uint8_t ReadKeyCode() {
  if (!ConsoleKeyPressed()) return 0;
  uint8_t code = ConsoleReadKey();
  if (code != 0) return code;
  // An extended key: its second code goes with it.
  if (ConsoleKeyPressed()) ConsoleReadKey();
  return 0;
}

void AskChoice(char& key, const Text& accepted) {
  ShowCursor();
  for (;;) {
    uint8_t code = UpperKey(ReadKeyCode());
    if (accepted.find(static_cast<char>(code)) != Text::npos) {
      key = static_cast<char>(code);
      break;
    }
    WaitWhenIdle(code);
  }
  ConsoleWriteLine(std::string(1, key));
  ConsoleDelay(250);
  HideCursor();
}

void EditLine(Text& buffer, const CharSet& accepted, int16_t max_length, uint8_t foreground,
              uint8_t background, TypedCase typed_case, Echo echo, Field field) {
  const bool keep_case = typed_case == TypedCase::AsTyped;
  const bool masked = echo == Echo::Masked;
  const bool draw_field = field == Field::Drawn;
  ShowCursor();
  if (draw_field) {
    ConsoleTextColour(foreground);
    ConsoleBackground(background);
    int column = ConsoleCursorColumn();
    if (max_length > 0) ConsoleWrite(std::string(static_cast<size_t>(max_length), ' '));
    ConsoleGotoXY(column, ConsoleCursorRow());
  }
  Text line;  // what is typed so far, at most max_length characters
  for (;;) {
    uint8_t code = ReadKeyCode();
    if (!keep_case) code = UpperKey(code);
    if (InCharSet(accepted, code)) {
      if (static_cast<int>(line.size()) < max_length) {
        line += static_cast<char>(code);
        ConsoleWrite(masked ? std::string("*") : std::string(1, static_cast<char>(code)));
      }
    } else if (code == kBackspace) {
      if (!line.empty()) {
        ConsoleWrite(kErase);
        line.pop_back();
      }
    } else if (code == kCtrlU || code == kCtrlX) {
      while (!line.empty()) {
        line.pop_back();
        ConsoleWrite(kErase);
      }
    }
    if (code == kEnter || code == kCtrlN) break;
    WaitWhenIdle(code);
  }
  buffer = line;
  ConsoleWrite("\r\n");
  HideCursor();
  if (draw_field) {
    ConsoleTextColour(15);
    ConsoleBackground(0);
  }
}

void SetCursorShape(uint8_t start_line, uint8_t end_line) { ConsoleSetCursorShape(start_line, end_line); }

void ShowCursor() { SetCursorShape(6, 7); }

void HideCursor() { SetCursorShape(14, 0); }
