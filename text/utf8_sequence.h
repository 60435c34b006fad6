#pragma once
// The UTF-8 sequence at the front of a byte string, checked as Unicode
// has it: shortest form only, no surrogates, nothing above U+10FFFF.
// Each caller decides what a bad byte becomes.

#include <cstddef>
#include <string_view>

enum class Utf8Form {
  kValid,      // `length` bytes encode `code_point`
  kCutShort,   // the bytes end inside the sequence; `length` is all of them
  kMalformed,  // no character: `length` bytes are the broken unit (see below)
};

struct Utf8Sequence {
  Utf8Form form = Utf8Form::kMalformed;
  // For a malformed sequence: 1 for a byte that cannot begin one, the
  // bytes before the first that does not continue it, or the whole
  // sequence when its value is overlong, a surrogate or above U+10FFFF.
  size_t length = 1;
  char32_t code_point = 0;
};

// The sequence that begins `bytes` (not empty).
Utf8Sequence DecodeUtf8Sequence(std::string_view bytes);
