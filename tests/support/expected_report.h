#pragma once
// The pieces of XFERBY.TXT, byte for byte, written out from its layout, for
// the tests that build the report they expect from the host data they
// wrote: each piece in the form of its lines (a heading with the blanks
// around it, a size as it stands in its columns), and the same from plain
// values (a heading centred, a size as a number).

#include <cstdint>
#include <string>

namespace expected_report {

inline const std::string kEsc = "\x1b";
inline const std::string kYellow = "\x1b[1;33m";
inline const std::string kGreen = "\x1b[32m";
inline const std::string kColon = "\x1b[0;31m:";
inline const std::string kSizeColon = "\x1b[31m:";
inline const std::string kCyan = "\x1b[1;36m";
inline const std::string kReset = "\x1b[0m";
inline const std::string kCrLf = "\r\n";

inline std::string Blanks(size_t n) { return std::string(n, ' '); }

inline std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The heading centred in 77 columns, the odd blank on the right.
inline std::string Centre77(const std::string& text) {
  if (text.size() >= 77) return text.substr(0, 77);
  size_t left = (77 - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(77 - text.size() - left, ' ');
}

inline std::string Header(const std::string& name_shown) {
  return kCrLf + kYellow + "Filecensus" + "\x1b[0;31m: " + kGreen + "Version 1.0" + kReset + kCrLf + kCrLf +
         "\x1b[1;33;40mFiles Uploaded By " + name_shown + kColon + kReset + kCrLf;
}

// The column titles under an area's heading.
inline std::string ColumnTitles() {
  return kGreen + "Filename.Ext: Bytes : Description" + kReset + kCrLf + kGreen + std::string(12, '-') + " " +
         std::string(7, '-') + " " + std::string(56, '-') + kReset + kCrLf;
}

// The heading block, with the blanks before and after the heading given.
inline std::string Heading(size_t before, const std::string& heading, size_t after) {
  return kCrLf + kCrLf + kYellow + Blanks(before) + heading + Blanks(after) + kReset + kCrLf + kYellow +
         Blanks(before) + std::string(heading.size(), '-') + Blanks(after) + kReset + kCrLf + kCrLf +
         ColumnTitles();
}

// The heading block of `heading` centred in 77 columns.
inline std::string Section(const std::string& heading) {
  return kCrLf + kCrLf + kYellow + Centre77(heading) + kReset + kCrLf + kYellow +
         Centre77(std::string(heading.size(), '-')) + kReset + kCrLf + kCrLf + ColumnTitles();
}

// An entry line; `size` as it stands in its 7 columns.
inline std::string Entry(const std::string& name, const std::string& size, const std::string& description) {
  return kYellow + name + kColon + kGreen + size + kSizeColon + kCyan + description + kReset + kCrLf;
}
// An entry line whose description fits the column.
inline std::string Entry(const std::string& name, int64_t bytes, const std::string& description) {
  return Entry(name, PadLeft(std::to_string(bytes), 7), description);
}

// The continuation line of a wrapped description.
inline std::string Continuation(const std::string& rest, size_t indent = 20) {
  return Blanks(indent) + kColon + kCyan + rest + kReset + kCrLf;
}

// What a listing that cannot be opened leaves in the report.
inline std::string ErrorBlock(const std::string& short_name) {
  return kCrLf + kCrLf + "\x1b[1;5;31mUnable to access " + short_name + "!" + kReset + kCrLf;
}

// The totals block; both numbers as they stand in their 10 columns.
inline std::string Totals(const std::string& files, const std::string& bytes) {
  return kCrLf + kCrLf + kGreen + "Total  Statistics" + kReset + kCrLf + kGreen + "-----------------" + kReset +
         kCrLf + kYellow + "Files" + "\x1b[0;31m: " + kGreen + files + kReset + kCrLf + kYellow + "Bytes" +
         "\x1b[0;31m: " + kGreen + bytes + kReset + kCrLf + kCrLf;
}
inline std::string Totals(int64_t files, int64_t bytes) {
  return Totals(PadLeft(std::to_string(files), 10), PadLeft(std::to_string(bytes), 10));
}

}  // namespace expected_report
