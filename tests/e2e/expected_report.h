#pragma once
// The pieces of XFERBY.TXT, byte for byte, for end-to-end tests that build
// the report they expect from the host data they wrote.

#include <cstdint>
#include <string>

namespace expected_report {

inline const std::string kEsc = "\x1b";

inline std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The heading centred in 77 columns, the odd blank on the right.
inline std::string Centre77(const std::string& text) {
  if (text.size() >= 77) return text.substr(0, 77);
  size_t left = (77 - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(77 - text.size() - left, ' ');
}

inline std::string Header(const std::string& capitalised_name) {
  return "\r\n" + kEsc + "[1;33mFilecensus" + kEsc + "[0;31m: " + kEsc + "[32mVersion 1.0" + kEsc +
         "[0m\r\n\r\n" + kEsc + "[1;33;40mFiles Uploaded By " + capitalised_name + kEsc + "[0;31m:" +
         kEsc + "[0m\r\n";
}

inline std::string Section(const std::string& heading) {
  return "\r\n\r\n" + kEsc + "[1;33m" + Centre77(heading) + kEsc + "[0m\r\n" + kEsc + "[1;33m" +
         Centre77(std::string(heading.size(), '-')) + kEsc + "[0m\r\n\r\n" + kEsc +
         "[32mFilename.Ext: Bytes : Description" + kEsc + "[0m\r\n" + kEsc + "[32m" +
         std::string(12, '-') + " " + std::string(7, '-') + " " + std::string(56, '-') + kEsc + "[0m\r\n";
}

// An entry line whose description fits the column.
inline std::string Entry(const std::string& name, int64_t bytes, const std::string& description) {
  return kEsc + "[1;33m" + name + kEsc + "[0;31m:" + kEsc + "[32m" + PadLeft(std::to_string(bytes), 7) +
         kEsc + "[31m:" + kEsc + "[1;36m" + description + kEsc + "[0m\r\n";
}

// The continuation line of a wrapped description.
inline std::string Continuation(const std::string& rest) {
  return std::string(20, ' ') + kEsc + "[0;31m:" + kEsc + "[1;36m" + rest + kEsc + "[0m\r\n";
}

// What a listing that cannot be opened leaves in the report.
inline std::string AccessError(const std::string& short_name) {
  return "\r\n\r\n" + kEsc + "[1;5;31mUnable to access " + short_name + "!" + kEsc + "[0m\r\n";
}

inline std::string Totals(int64_t files, int64_t bytes) {
  return "\r\n\r\n" + kEsc + "[32mTotal  Statistics" + kEsc + "[0m\r\n" + kEsc + "[32m" +
         std::string(17, '-') + kEsc + "[0m\r\n" + kEsc + "[1;33mFiles" + kEsc + "[0;31m: " + kEsc +
         "[32m" + PadLeft(std::to_string(files), 10) + kEsc + "[0m\r\n" + kEsc + "[1;33mBytes" + kEsc +
         "[0;31m: " + kEsc + "[32m" + PadLeft(std::to_string(bytes), 10) + kEsc + "[0m\r\n\r\n";
}

}  // namespace expected_report
