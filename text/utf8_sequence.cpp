/*
 * Decodes one sequence by taking length, first bits and smallest allowed value from the lead byte,
 * then adding six bits per continuation byte.
 */
#include "text/utf8_sequence.h"

#include <cstdint>

Utf8Sequence DecodeUtf8Sequence(std::string_view bytes) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (lead < 0x80) return {Utf8Form::kValid, 1, lead};
  size_t length;
  char32_t value;
  char32_t least;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};  // a continuation byte, or a lead of no valid sequence (C0, C1, F5-FF)
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Utf8Form::kCutShort, i, 0};
    const auto next = static_cast<uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {Utf8Form::kMalformed, i, 0};
    value = value << 6 | (next & 0x3F);
  }
  // Lead bytes alone don't rule out these values: E0 9F BF decodes to 0x7FF, below the three-byte
  // minimum 0x800, and ED A0 80 to the surrogate 0xD800.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {Utf8Form::kMalformed, length, 0};
  return {Utf8Form::kValid, length, value};
}
