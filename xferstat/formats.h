#pragma once
// The output formats by name. A format is one file that defines a
// ReportFormat and its factory; it is listed once in format_registry.cpp.

#include <memory>
#include <string_view>
#include <vector>

#include "xferstat/output_stream.h"
#include "xferstat/report_events.h"

struct GlyphEncoding;

// What every format is made with.
struct FormatContext {
  OutputStream* out = nullptr;
  bool colour = false;  // only text uses it
  // Only text uses it: for a terminal whose locale is not UTF-8, the glyphs
  // in that locale's encoding; nullptr writes UTF-8.
  const GlyphEncoding* terminal_glyphs = nullptr;
  // Only text uses it: the columns of a line, one more than it fills
  // (0: no limit, one record a line).
  int width = 80;
  // Only ansi uses it: the bytes go to a terminal, so that host text is
  // shown as its glyphs and only the format's own colours are sequences.
  bool terminal = false;
};

using FormatFactory = std::unique_ptr<ReportFormat> (*)(const FormatContext& context);

struct FormatEntry {
  const char* name;
  FormatFactory make;
};

// Every format, in the order --help lists them.
const std::vector<FormatEntry>& Formats();
// nullptr for an unknown name.
std::unique_ptr<ReportFormat> MakeFormat(std::string_view name, const FormatContext& context);

std::unique_ptr<ReportFormat> MakeTextFormat(const FormatContext& context);
std::unique_ptr<ReportFormat> MakeAnsiFormat(const FormatContext& context);
std::unique_ptr<ReportFormat> MakeJsonFormat(const FormatContext& context);
std::unique_ptr<ReportFormat> MakeJsonlFormat(const FormatContext& context);
std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatContext& context);
std::unique_ptr<ReportFormat> MakeHtmlFormat(const FormatContext& context);
