/*
 * Converts command-line text to code page 437 through UTF-8, refusing the whole text when one
 * character has no equivalent.
 */
#include "xferstat/argument_text.h"

#include "platform/locale_text.h"
#include "text/cp437.h"
#include "text/utf8_sequence.h"

bool Utf8ToCp437(const std::string& utf8, Text* cp437) {
  // Built apart, so a failure partway leaves the caller's text as it was.
  Text out;
  for (size_t i = 0; i < utf8.size();) {
    Utf8Sequence sequence = DecodeUtf8Sequence(std::string_view(utf8).substr(i));
    uint8_t byte = 0;
    if (sequence.form != Utf8Form::kValid || !UnicodeToCp437(sequence.code_point, &byte)) return false;
    out += static_cast<char>(byte);
    i += sequence.length;
  }
  *cp437 = out;
  return true;
}

bool ArgumentToCp437(const std::string& argument, Text* cp437) {
  std::string utf8;
  return LocaleTextToUtf8(argument, &utf8) && Utf8ToCp437(utf8, cp437);
}
