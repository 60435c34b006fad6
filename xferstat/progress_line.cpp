/*
 * Draws and erases a status line on standard error, at intervals kept by a monotonic clock.
 * UpdateProgress and ClearProgress share the caller's ProgressLine: the first sets its shown flag,
 * and the second writes nothing unless that flag is set.
 */
#include "xferstat/progress_line.h"

#include "platform/clock.h"
#include "platform/ending_signals.h"
#include "platform/standard_io.h"
#include "platform/terminal_text.h"

namespace {

constexpr int64_t kRedrawMs = 100;
constexpr size_t kTitleColumns = 30;

}  // namespace

std::string ProgressText(const AreaRef& area, int64_t areas_done, int64_t areas_total, int64_t entries,
                         const GlyphEncoding& glyphs) {
  std::string text = "Reading ";
  // Cut before decoding: code page 437 has one byte per glyph, so no character is split.
  AppendGlyphsIn(text, std::string_view(area.title).substr(0, kTitleColumns), glyphs);
  text += " (" + std::to_string(areas_done) + "/" + std::to_string(areas_total) + " areas, " +
          std::to_string(entries) + (entries == 1 ? " entry)" : " entries)");
  return text;
}

void UpdateProgress(ProgressLine& line, const AreaRef& area, int64_t areas_done, int64_t areas_total) {
  if (!line.enabled) return;
  int64_t now = MonotonicMilliseconds();
  if (now - line.last_drawn_ms < kRedrawMs) return;
  line.last_drawn_ms = now;
  line.shown = true;
  SetStatusLineShown(true);
  WriteStandardError(kEraseStatusLine + ProgressText(area, areas_done, areas_total, line.entries, TerminalGlyphs()));
}

void ClearProgress(ProgressLine& line) {
  if (!line.shown) return;
  line.shown = false;
  // Lets the next update draw at once: at 5000 ms the gap is 6000, past kRedrawMs.
  line.last_drawn_ms = -1000;
  WriteStandardError(kEraseStatusLine);
  SetStatusLineShown(false);
}
