/*
 * Guesses from the text of an argument alone, without touching the disk, why it cannot be the
 * directory wanted, and words a correction. A leading dash is tested first, then a last name of
 * STATUS.DAT; anything else gives an empty hint.
 */
#include "app/argument_hint.h"

#include <string_view>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// `text` as one word to a POSIX shell.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // reopens: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ArgumentHint(const std::string& argument) {
  if (!argument.empty() && argument[0] == '-')
    return ShellQuoted(argument) +
           " is not an option; xferby has --help and --version, and its one argument is the directory of "
           "STATUS.DAT, such as 'C:\\BBS' (" + ShellQuoted("./" + argument) + " for a directory of that name)";
  // The last name, after a separator or a drive's colon (C:STATUS.DAT).
  size_t start = argument.find_last_of("\\/:");
  start = start == std::string::npos ? 0 : start + 1;
  if (!SameIgnoringAsciiCase(std::string_view(argument).substr(start), "STATUS.DAT")) return "";
  std::string dir = argument.substr(0, start);
  while (!dir.empty() && IsSeparator(dir.back())) dir.pop_back();
  // Empty means either only separators came before the name (/STATUS.DAT gives /) or nothing did
  // (STATUS.DAT gives a dot). C:STATUS.DAT keeps C:, as the colon is not stripped.
  if (dir.empty()) dir = start > 0 ? "/" : ".";
  return "give the directory that holds STATUS.DAT, not the file: xferby " + ShellQuoted(dir);
}
