// The screen's regions and colours, and the framed title panel.

#include "console/screen_layout.h"

#include <string>

#include "console/console.h"

namespace {

constexpr int kPanelWidth = 77;  // CentreAlternate's width: 78 columns between the frames

// Code page 437 frame characters.
constexpr char kDoubleTopLeft = '\xC9';
constexpr char kDoubleHorizontal = '\xCD';
constexpr char kDoubleTopRight = '\xBB';
constexpr char kDoubleVertical = '\xBA';
constexpr char kJoinLeft = '\xC7';
constexpr char kSingleHorizontal = '\xC4';
constexpr char kJoinRight = '\xB6';
constexpr char kDoubleBottomLeft = '\xC8';
constexpr char kDoubleBottomRight = '\xBC';

Text FrameRow(char left, char fill, char right) { return left + Text(78, fill) + right; }

Text Joined(const Text& a, const Text& b) { return CutText(a + b, kTextLimit); }

// The line of row 5; the date stands padded to at least 9 characters.
Text ReleaseLine(const Text& release_date) {
  return Joined(Joined("Released ", PadText(release_date, 9, false)),
                " - lists the files a user uploaded");
}

}  // namespace

void SetTextArea(uint8_t background, uint8_t foreground, uint8_t x1, uint8_t y1, uint8_t x2,
                 uint8_t y2, bool clear) {
  ConsoleTextColour(foreground);
  ConsoleBackground(background);
  ConsoleWindow(x1, y1, x2, y2);
  if (clear) ConsoleClear();
}

Text CentreAlternate(const Text& text, int16_t width, bool front_first) {
  Text out = text;
  int blanks = static_cast<int>(width) - static_cast<int>(text.size()) + 1;
  bool front = front_first;
  for (int i = 0; i < blanks; ++i) {
    out = CutText(front ? " " + out : out + " ", kTextLimit);
    front = !front;
  }
  return out;
}

void DrawTitlePanel(const Text& title, const Text& short_name, const Text& host_version,
                    const Text& release_date, const Text& version) {
  SetTextArea(0, 15, 1, 1, 80, 25, true);
  SetTextArea(1, 15, 1, 1, 80, 7, true);
  const Text close = Text(20, ' ') + kDoubleVertical;
  const Text name = Joined(UpperCase(short_name), ".EXE(c)");
  const Text heading = Joined(Joined(title, " for Q.B.X. v"), host_version);
  // Each row is 80 characters without a line end: the cursor wraps to the
  // next row, and after row 6 to row 7 inside the window, so nothing scrolls.
  ConsoleWrite(FrameRow(kDoubleTopLeft, kDoubleHorizontal, kDoubleTopRight));
  ConsoleWrite(kDoubleVertical + Text(6, ' ') + PadText(name, 15, true) + " Version " +
               PadText(version, 28, false) + close);
  ConsoleWrite(FrameRow(kJoinLeft, kSingleHorizontal, kJoinRight));
  ConsoleWrite(kDoubleVertical + CentreAlternate(heading, kPanelWidth, true) + kDoubleVertical);
  ConsoleWrite(kDoubleVertical + CentreAlternate(ReleaseLine(release_date), kPanelWidth, true) +
               kDoubleVertical);
  ConsoleWrite(FrameRow(kDoubleBottomLeft, kDoubleHorizontal, kDoubleBottomRight));
  // Row 7: a black gap under the frame.
  ConsoleWindow(1, 7, 80, 7);
  ConsoleBackground(0);
  ConsoleClear();
  // Row 25: blank and black; the caller sets its own window next.
  ConsoleWindow(1, 25, 80, 25);
  ConsoleTextColour(15);
  ConsoleClear();
  ConsoleDelay(1000);
}
