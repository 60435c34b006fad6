#pragma once
// The screen's regions and colours, and the framed title panel on rows 1-7.

#include <cstdint>

#include "text/text_helpers.h"

// Sets the colours and the window (screen corners, inclusive), clearing it
// when `clear`.
void SetTextArea(uint8_t background, uint8_t foreground, uint8_t x1, uint8_t y1, uint8_t x2,
                 uint8_t y2, bool clear);
// Adds Width - n + 1 blanks to a text of n <= Width characters, one at a
// time, alternating sides, starting in front when `front_first`.
Text CentreAlternate(const Text& text, int16_t width, bool front_first);
// Draws the panel on rows 1-7 and waits one second.
void DrawTitlePanel(const Text& title, const Text& short_name, const Text& host_version,
                    const Text& release_date, const Text& version);
