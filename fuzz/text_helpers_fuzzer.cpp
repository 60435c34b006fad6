// The text helpers on any text, checked against the properties their
// callers rely on rather than against a second copy of their code.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_harness.h"
#include "fuzz/fuzz_inputs.h"
#include "text/text_helpers.h"

namespace {

constexpr char kBlank = ' ';
// A code is this byte and the character after it, so the strip check steps over two characters for
// each one.
constexpr char kColourCode = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The two arguments are independent: text is arbitrary, while number is turned into decimal and
// hexadecimal text here and must survive the way back.
void CheckParseNumber(const Text& text, int32_t number) {
  int32_t value = ParseNumber(text);
  // A text that starts with a digit converts at least its first digit.
  if (!text.empty() && IsDigit(text[0])) {
    FUZZ_CHECK(value >= 0);
    size_t run = 0;
    while (run < text.size() && IsDigit(text[run])) ++run;
    // Nine digits make at most 999999999, which fits in 32 bits. A longer run may overflow, so for
    // it only the sign is checked. "12x" has a run of 2 and must give 12.
    if (run <= 9) FUZZ_CHECK(value == std::stol(text.substr(0, run)));
  }
  if (text.empty()) FUZZ_CHECK(value == -1);
  // Every value but the lowest comes back from its decimal form, and every
  // 32-bit pattern from its hexadecimal form.
  if (number != INT32_MIN) FUZZ_CHECK(ParseNumber(NumberToText(number)) == number);
  static const char kHex[] = "0123456789ABCDEF";
  Text hex = "$";
  // The cast to unsigned makes the shift bring in zeros, and the shift binds before the mask. All
  // eight digits are written: 31 becomes $0000001F and -42 becomes $FFFFFFD6.
  for (int shift = 28; shift >= 0; shift -= 4) hex += kHex[static_cast<uint32_t>(number) >> shift & 0xF];
  FUZZ_CHECK(ParseNumber(hex) == number);
  // The 64-bit parser takes INT32_MIN too, so the decimal form of that value is checked here
  // although the round trip above leaves it out.
  FUZZ_CHECK(std::stoll(NumberToText(number)) == number);
}

void CheckStripColourCodes(const Text& text) {
  Text stripped = StripColourCodes(text);
  FUZZ_CHECK(stripped.size() <= 39);
  FUZZ_CHECK(stripped.find(kColourCode) == Text::npos);
  // What is left is the first 39 characters less whole codes, in order.
  Text first = CutText(text, 39);
  size_t codes = 0;
  size_t j = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i] == kColourCode) {
      ++codes;
      // Together with the loop's own step this passes the code's second character, whatever it is.
      // Two code bytes in a row therefore count as one code.
      ++i;
      continue;
    }
    FUZZ_CHECK(j < stripped.size() && stripped[j] == first[i]);
    ++j;
  }
  FUZZ_CHECK(j == stripped.size());
  // Equality fails only when the cut parts a code from its second character: 38 letters and a code
  // byte give 38 + 2 against 39.
  FUZZ_CHECK(stripped.size() + 2 * codes >= first.size());
}

void CheckAlignment(const Text& text, int width, bool in_front) {
  Text padded = PadText(text, width, in_front);
  // Text wider than the field must come back whole, never cut. The cast needs a width that is not
  // negative.
  size_t want = std::max(text.size(), static_cast<size_t>(width));
  FUZZ_CHECK(padded.size() == want);
  size_t blanks = want - text.size();
  if (in_front) {
    FUZZ_CHECK(padded == Text(blanks, kBlank) + text);
  } else {
    FUZZ_CHECK(padded == text + Text(blanks, kBlank));
  }

  if (text.size() <= static_cast<size_t>(width)) {
    Text centred = CentreText(text, width);
    FUZZ_CHECK(centred.size() == static_cast<size_t>(width));
    // An odd blank goes to the right: three characters in a width of 10 get 3 blanks before and 4
    // after.
    size_t pad = (static_cast<size_t>(width) - text.size()) / 2;
    FUZZ_CHECK(centred.compare(pad, text.size(), text) == 0);
    FUZZ_CHECK(centred.substr(0, pad) == Text(pad, kBlank));
    FUZZ_CHECK(centred.substr(pad + text.size()) == Text(width - pad - text.size(), kBlank));
  }
}

void CheckCaseAndTrim(const Text& text) {
  Text upper = UpperCase(text);
  // The result may be shorter than the text, so the loop below runs over the result's length and
  // text[i] stays in range.
  FUZZ_CHECK(upper.size() == std::min(text.size(), kTextLimit));
  for (size_t i = 0; i < upper.size(); ++i) {
    char c = text[i];
    FUZZ_CHECK(!(upper[i] >= 'a' && upper[i] <= 'z'));
    FUZZ_CHECK(upper[i] == ((c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c));
  }

  Text capitalised = CapitaliseName(text);
  FUZZ_CHECK(capitalised.size() == text.size());
  FUZZ_CHECK(CapitaliseName(capitalised) == capitalised);
  for (size_t i = 0; i < text.size(); ++i) {
    // Only capitals change, and only to their own lower case.
    if (capitalised[i] != text[i]) FUZZ_CHECK(text[i] >= 'A' && text[i] <= 'Z' && capitalised[i] == text[i] + 32);
  }

  Text left = TrimLeft(text);
  Text right = TrimRight(text);
  FUZZ_CHECK(left.empty() || left.front() != kBlank);
  FUZZ_CHECK(right.empty() || right.back() != kBlank);
  // What is left must be the tail of the text. The size test comes first because the unsigned
  // subtraction would wrap if the result were longer.
  FUZZ_CHECK(text.size() >= left.size() && text.compare(text.size() - left.size(), left.size(), left) == 0);
  FUZZ_CHECK(text.compare(0, right.size(), right) == 0);
  FUZZ_CHECK(TrimLeft(left) == left && TrimRight(right) == right);
}

}  // namespace

// Byte 0 is the width, the low bit of byte 1 the side, bytes 2 to 5 the number and the rest the
// text. Exactly six bytes give an empty text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  // Going through uint8_t keeps the width in 0 to 255 where char is signed; a negative one would
  // turn huge in the size_t casts of CheckAlignment.
  int width = static_cast<uint8_t>(input[0]);
  bool in_front = (input[1] & 1) != 0;
  int32_t number = static_cast<int32_t>(ReadInputWord32(input, 2));
  Text text = input.substr(6);

  CheckParseNumber(text, number);
  CheckStripColourCodes(text);
  CheckAlignment(text, width, in_front);
  CheckCaseAndTrim(text);
  return 0;
}
