#pragma once
// The progress line on standard error: the area being read, areas done of
// all, entries read; redrawn at most ten times a second, removed at the end.

#include <cstdint>
#include <string>

#include "xferstat/report_events.h"

struct ProgressLine {
  bool enabled = false;
  bool shown = false;
  int64_t last_drawn_ms = -1000;
  int64_t entries = 0;
};

struct GlyphEncoding;

// The line's text (no control bytes): the title's glyphs in `glyphs` (the
// terminal's encoding), counts.
std::string ProgressText(const AreaRef& area, int64_t areas_done, int64_t areas_total, int64_t entries,
                         const GlyphEncoding& glyphs);
// Redraws the line if a tenth of a second has passed since the last time.
void UpdateProgress(ProgressLine& line, const AreaRef& area, int64_t areas_done, int64_t areas_total);
// Removes the line (before a warning, and at the end).
void ClearProgress(ProgressLine& line);
