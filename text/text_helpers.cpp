/*
 * Trims, pads, centres, recases and converts byte strings held as std::string. Case and digit
 * tests are plain ASCII ranges, so the locale plays no part. The functions that return a text
 * build a new one, while the two Append functions add to the caller's and carry the logic of their
 * returning twins. Number parsing runs one strict converter up to twice, the second time on the
 * part before the failure.
 */
#include "text/text_helpers.h"

namespace {

constexpr char kBlank = ' ';
constexpr char kColourCode = 3;
constexpr size_t kColourTitleLimit = 39;

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Converts the whole text. On failure returns false with the 1-based
// position where the conversion stopped.
bool Convert(const Text& text, int32_t* value, size_t* fail_at) {
  size_t i = 0;
  while (i < text.size() && text[i] == kBlank) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size()) {
    *fail_at = text.size() + 1;  // ended before a digit
    return false;
  }
  uint32_t magnitude = 0;
  size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    if (hex) {
      int d = HexValue(text[i]);
      // A magnitude above 0x0FFFFFFF would lose its top digit in the shift. Eight significant
      // digits therefore fit, and "$FFFFFFFF" becomes -1 as a 32-bit pattern.
      if (d < 0 || magnitude > 0x0FFFFFFFu) break;
      magnitude = magnitude << 4 | static_cast<uint32_t>(d);
    } else {
      if (!IsDigit(text[i])) break;
      uint32_t next = magnitude * 10 + static_cast<uint32_t>(text[i] - '0');
      // The first test catches products that would wrap 32 bits, the second those past the signed
      // maximum. The sign is not considered, so "-2147483648" stops at its last digit.
      if (magnitude > 214748364u || next > 2147483647u) break;
      magnitude = next;
    }
  }
  if (i < text.size() || digits == 0) {
    *fail_at = i + 1;
    return false;
  }
  // Negating as unsigned avoids signed overflow, which a pattern such as $80000000 would cause.
  uint32_t pattern = negative ? 0u - magnitude : magnitude;
  *value = static_cast<int32_t>(pattern);
  return true;
}

}  // namespace

Text CutText(const Text& text, size_t limit) { return text.size() <= limit ? text : text.substr(0, limit); }

Text UpperCase(const Text& text) {
  Text out = CutText(text, kTextLimit);
  for (char& c : out)
    if (IsLower(c)) c = static_cast<char>(c - 32);
  return out;
}

Text TrimLeft(const Text& text) {
  size_t start = 0;
  while (start < text.size() && text[start] == kBlank) ++start;
  return text.substr(start);
}

Text TrimRight(const Text& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == kBlank) --end;
  return text.substr(0, end);
}

Text PadText(const Text& text, int width, bool in_front) {
  Text out = text;
  // Capping the width keeps padding within the 255-character limit; a text already that wide is
  // returned as it is.
  if (width > static_cast<int>(kTextLimit)) width = static_cast<int>(kTextLimit);
  if (static_cast<int>(out.size()) >= width) return out;
  Text blanks(static_cast<size_t>(width) - out.size(), kBlank);
  return in_front ? blanks + out : out + blanks;
}

Text CentreText(const Text& text, int width) {
  Text out;
  AppendCentred(out, text, width);
  return out;
}

void AppendCentred(Text& out, std::string_view text, int width) {
  const int n = static_cast<int>(text.size());
  // A text wider than the column comes back unchanged.
  if (n >= width) {
    out += text;
    return;
  }
  const size_t start = out.size();
  const int pad = (width - n) / 2;
  out.append(static_cast<size_t>(pad), kBlank);
  out += text;
  // An odd blank left over goes at the end.
  out.append(static_cast<size_t>(width - n - pad), kBlank);
  // Counts from `start`, so the limit applies to the part added here and not to what `out` held
  // before. For "ab" in 5 columns that part is one blank, the text and two blanks.
  if (out.size() - start > kTextLimit) out.resize(start + kTextLimit);
}

Text CapitaliseName(const Text& text) {
  Text out = text;
  bool word_start = true;
  for (char& ch : out) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Bytes below 'A', such as blanks, digits and apostrophes, end a word: "MARY O'HARA" becomes
    // "Mary O'Hara". Bytes above 'Z' continue it.
    if (c < 65) {
      word_start = true;
      continue;
    }
    if (c <= 90 && !word_start) ch = static_cast<char>(c + 32);
    word_start = false;
  }
  return out;
}

Text NumberToText(int64_t value) { return std::to_string(value); }

int32_t ParseNumber(const Text& text) {
  int32_t value = 0;
  size_t fail_at = 0;
  Text t = text;
  if (!Convert(t, &value, &fail_at)) {
    // Keeps the part before the failure: "12ab" fails at position 3, leaving "12" and the result
    // 12. "abc" leaves nothing and gives -1, while "-" stays as text without digits and gives 0.
    t = t.substr(0, fail_at - 1);
    value = 0;
    if (!Convert(t, &value, &fail_at)) value = 0;
  }
  if (t.empty()) return -1;
  return value;
}

Text StripColourCodes(const Text& text) {
  Text out;
  out.reserve(text.size() < kColourTitleLimit ? text.size() : kColourTitleLimit);
  AppendWithoutColourCodes(out, text);
  return out;
}

void AppendWithoutColourCodes(Text& out, std::string_view text) {
  // The limit counts input bytes, codes included, so a title with codes yields fewer than 39
  // characters.
  const size_t end = text.size() < kColourTitleLimit ? text.size() : kColourTitleLimit;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == kColourCode) {
      ++i;  // the code's partner goes with it (none when the code is last)
      continue;
    }
    out += text[i];
  }
}
