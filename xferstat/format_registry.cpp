/*
 * Finds a report format's maker by name in one table, which is built on the first call and then
 * shared.
 */
#include "xferstat/formats.h"

const std::vector<FormatEntry>& Formats() {
  static const std::vector<FormatEntry> formats = {
      {"text", MakeTextFormat}, {"ansi", MakeAnsiFormat}, {"json", MakeJsonFormat},
      {"jsonl", MakeJsonlFormat}, {"csv", MakeCsvFormat}, {"html", MakeHtmlFormat},
  };
  return formats;
}

std::unique_ptr<ReportFormat> MakeFormat(std::string_view name, const FormatContext& context) {
  for (const FormatEntry& f : Formats())
    if (name == f.name) return f.make(context);
  // No name matched exactly, so the caller must handle null.
  return nullptr;
}
