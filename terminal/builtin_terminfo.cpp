// Builds the compiled form of the built-in description (the legacy
// terminfo format: a header of six little-endian shorts, the names, the
// booleans, the numbers, the string offsets and the string table), placing
// each capability by its index in the library's own name tables.

#include "terminal/builtin_terminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct StringCap {
  const char* name;
  const char* value;
};

constexpr const char* kBooleans[] = {
    "am",    // wraps at the right margin
    "xenl",  // ... only when the next character comes (as xterm, VT100, the Linux console)
    "msgr",  // the cursor may move in standout
    "mir",   // the cursor may move in insert mode
};

struct NumberCap {
  const char* name;
  int value;
};

constexpr NumberCap kNumbers[] = {{"cols", 80}, {"lines", 24}, {"colors", 8}, {"pairs", 64}, {"it", 8}};

constexpr StringCap kStrings[] = {
    {"bel", "\a"},
    {"cr", "\r"},
    {"ind", "\n"},
    {"cud1", "\n"},
    {"cub1", "\b"},
    {"ht", "\t"},
    {"cuf1", "\x1b[C"},
    {"cuu1", "\x1b[A"},
    {"cup", "\x1b[%i%p1%d;%p2%dH"},
    {"home", "\x1b[H"},
    {"clear", "\x1b[H\x1b[2J"},
    {"ed", "\x1b[J"},
    {"el", "\x1b[K"},
    {"sgr0", "\x1b[0m"},
    {"bold", "\x1b[1m"},
    {"rev", "\x1b[7m"},
    {"smso", "\x1b[7m"},
    {"rmso", "\x1b[27m"},
    {"setaf", "\x1b[3%p1%dm"},
    {"setab", "\x1b[4%p1%dm"},
    {"op", "\x1b[39;49m"},
    {"civis", "\x1b[?25l"},
    {"cnorm", "\x1b[?25h"},
    {"smacs", "\x1b(0"},
    {"rmacs", "\x1b(B"},
    {"acsc", "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~"},
};

int IndexOf(const char* const* names, const char* name) {
  for (int i = 0; names[i] != nullptr; ++i)
    if (std::strcmp(names[i], name) == 0) return i;
  return -1;
}

void PutShort(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

std::vector<uint8_t> CompiledEntry() {
  const std::string names = std::string(kBuiltinTerminalName) + "|ANSI terminal (built into xferby)";
  std::vector<uint8_t> booleans;
  for (const char* name : kBooleans) {
    int i = IndexOf(boolnames, name);
    if (i < 0) continue;
    if (booleans.size() <= static_cast<size_t>(i)) booleans.resize(static_cast<size_t>(i) + 1, 0);
    booleans[static_cast<size_t>(i)] = 1;
  }
  std::vector<int> numbers;
  for (const NumberCap& cap : kNumbers) {
    int i = IndexOf(numnames, cap.name);
    if (i < 0) continue;
    if (numbers.size() <= static_cast<size_t>(i)) numbers.resize(static_cast<size_t>(i) + 1, -1);
    numbers[static_cast<size_t>(i)] = cap.value;
  }
  std::vector<int> offsets;
  std::string table;
  for (const StringCap& cap : kStrings) {
    int i = IndexOf(strnames, cap.name);
    if (i < 0) continue;
    if (offsets.size() <= static_cast<size_t>(i)) offsets.resize(static_cast<size_t>(i) + 1, -1);
    offsets[static_cast<size_t>(i)] = static_cast<int>(table.size());
    table += cap.value;
    table += '\0';
  }

  std::vector<uint8_t> out;
  PutShort(out, 0432);  // the magic number of the legacy format
  PutShort(out, static_cast<int>(names.size() + 1));
  PutShort(out, static_cast<int>(booleans.size()));
  PutShort(out, static_cast<int>(numbers.size()));
  PutShort(out, static_cast<int>(offsets.size()));
  PutShort(out, static_cast<int>(table.size()));
  out.insert(out.end(), names.begin(), names.end());
  out.push_back(0);
  out.insert(out.end(), booleans.begin(), booleans.end());
  if (out.size() % 2 != 0) out.push_back(0);  // the numbers start on an even byte
  for (int n : numbers) PutShort(out, n);
  for (int o : offsets) PutShort(out, o);
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

}  // namespace

std::string BuiltinTerminfoValue() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string value = "hex:";
  for (uint8_t byte : CompiledEntry()) {
    value += kHex[byte >> 4];
    value += kHex[byte & 0x0F];
  }
  return value;
}
