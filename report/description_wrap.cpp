#include "report/description_wrap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "report/report_colours.h"
#include "text/short_word.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kDescriptionLimit = 78;
constexpr char kBlank = ' ';

void AppendDescriptionLine(Text& out, std::string_view text) {
  out += kDescriptionColour;
  out += text;
  out += kResetColour;
  out += kLineEnd;
}

// Where the bytes of `word` are blanks: the high bit of each such byte set,
// exactly (no carry crosses from one byte into the next).
uint64_t BlankBytes(uint64_t word) {
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
  const uint64_t x = word ^ 0x2020202020202020ull;  // zero where a blank was
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Whether a blank follows a blank anywhere in `text`: eight characters and
// the eight after each of them compared at once. The last pairs are the
// last nine characters, read again in part; a text shorter than that is
// read into a word with zeros above, and a zero byte is no blank.
bool HasDoubledBlankInWords(const char* text, size_t size) {
  if (size < 2) return false;
  if (size < 9) return (BlankBytes(LoadShortWord(text, size - 1)) & BlankBytes(LoadShortWord(text + 1, size - 1))) != 0;
  uint64_t here = 0, next = 0;
  for (size_t i = 0; i + 9 <= size; i += 8) {
    std::memcpy(&here, text + i, 8);
    std::memcpy(&next, text + i + 1, 8);
    if ((BlankBytes(here) & BlankBytes(next)) != 0) return true;
  }
  std::memcpy(&here, text + size - 9, 8);
  std::memcpy(&next, text + size - 8, 8);
  return (BlankBytes(here) & BlankBytes(next)) != 0;
}

// The same, sixteen characters at a time where the processor can (the
// last pairs as the last seventeen characters, read again in part), a
// shorter text in words.
bool HasDoubledBlank(const char* text, size_t size) {
#if defined(__SSE2__)
  if (size >= 17) {
    const __m128i blank = _mm_set1_epi8(kBlank);
    const auto doubled = [&](size_t i) {
      const __m128i here = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), blank);
      const __m128i next = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 1)), blank);
      return _mm_movemask_epi8(_mm_and_si128(here, next)) != 0;
    };
    for (size_t i = 0; i + 17 <= size; i += 16)
      if (doubled(i)) return true;
    return doubled(size - 17);
  }
#endif
  return HasDoubledBlankInWords(text, size);
}

std::string_view WithoutBlanksBefore(std::string_view text) {
  while (!text.empty() && text.front() == kBlank) text.remove_prefix(1);
  return text;
}

std::string_view WithoutBlanksAfter(std::string_view text) {
  while (!text.empty() && text.back() == kBlank) text.remove_suffix(1);
  return text;
}

}  // namespace

// The description cleaned over its first 78 characters: leading blanks are
// dropped, a blank after a blank is dropped, and the one trailing blank
// that can be left goes last (the same as trimming both ends and
// collapsing the runs). Without a doubled blank between its first and last
// characters that is a part of the description itself, not copied; any
// other is cleaned into `storage`.
// The cleaning of in[first, last), which holds a doubled blank, into
// `storage`.
std::string_view CleanedInto(const char* in, size_t first, size_t last, Text* storage) {
  char out[kDescriptionLimit];
  size_t n = 0;
  for (size_t i = first; i < last; ++i) {
    const char c = in[i];
    out[n] = c;
    n += (c != kBlank) || out[n - 1] != kBlank;  // a blank comes after the first, which is none
  }
  storage->assign(out, n);
  return *storage;
}

std::string_view CleanedDescription(std::string_view description, Text* storage) {
  const size_t end = std::min(description.size(), kDescriptionLimit);
  const char* in = description.data();
  size_t first = 0;
  while (first < end && in[first] == kBlank) ++first;
  size_t last = end;
  while (last > first && in[last - 1] == kBlank) --last;
  if (!HasDoubledBlank(in + first, last - first)) return std::string_view(in + first, last - first);
  return CleanedInto(in, first, last, storage);
}

std::string_view CleanedDescription(std::string_view description, const char* readable_end, Text* storage) {
#if defined(__SSE2__)
  constexpr size_t kBlocks = 5;  // 80 bytes, the limit's 78 and two
  static_assert(kBlocks * 16 >= kDescriptionLimit + 1);
  const char* in = description.data();
  if (readable_end == nullptr || readable_end < in || static_cast<size_t>(readable_end - in) < kBlocks * 16)
    return CleanedDescription(description, storage);
  // Bit i of the 80 (64 in `low`, 16 in `high`) is set when byte i is a
  // blank within the first `end` bytes; `shown` when it is not a blank.
  const __m128i blank = _mm_set1_epi8(kBlank);
  const auto blanks_at = [&](size_t block) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * block));
    return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank))));
  };
  const size_t end = std::min(description.size(), kDescriptionLimit);
  const uint64_t low_room = end >= 64 ? ~0ull : (1ull << end) - 1;
  const uint64_t high_room = end > 64 ? (1ull << (end - 64)) - 1 : 0;
  const uint64_t low = (blanks_at(0) | blanks_at(1) << 16 | blanks_at(2) << 32 | blanks_at(3) << 48) & low_room;
  const uint64_t high = blanks_at(4) & high_room;
  const uint64_t shown_low = ~low & low_room, shown_high = ~high & high_room;
  if ((shown_low | shown_high) == 0) return std::string_view(in + end, 0);
  const size_t first = shown_low != 0 ? static_cast<size_t>(std::countr_zero(shown_low))
                                      : 64 + static_cast<size_t>(std::countr_zero(shown_high));
  const size_t last = shown_high != 0 ? 128 - static_cast<size_t>(std::countl_zero(shown_high))
                                      : 64 - static_cast<size_t>(std::countl_zero(shown_low));
  // A blank at i and one at i + 1 within [first, last), not among the
  // blanks at either end.
  const auto span = [](size_t from, size_t to) {  // bits [from, to) of a word
    return (to >= 64 ? ~0ull : (1ull << to) - 1) & ~(from >= 64 ? ~0ull : (1ull << from) - 1);
  };
  const uint64_t doubled_low = low & (low >> 1 | high << 63) & span(std::min<size_t>(first, 64), std::min<size_t>(last, 64));
  const uint64_t doubled_high = high & (high >> 1) & span(first > 64 ? first - 64 : 0, last > 64 ? last - 64 : 0);
  if ((doubled_low | doubled_high) == 0) return std::string_view(in + first, last - first);
  return CleanedInto(in, first, last, storage);
#else
  (void)readable_end;
  return CleanedDescription(description, storage);
#endif
}

Text CleanDescription(const Text& description) {
  Text storage;
  std::string_view cleaned = CleanedDescription(description, &storage);
  if (cleaned.data() == storage.data()) return storage;  // cleaned into it
  return Text(cleaned);
}

// The pieces are views of the cleaned text, appended where they stand.
void AppendWrappedDescription(Text& out, std::string_view description, int16_t width, int16_t indent) {
  Text storage;
  std::string_view d = CleanedDescription(description, &storage);
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  if (d.size() <= w) {
    AppendDescriptionLine(out, d);
    return;
  }
  // The split point: the last blank among the first w characters. A blank
  // right after them is not looked at, so a word ending exactly at the
  // width still moves to the continuation line.
  size_t k = w;
  while (k > 0 && d[k - 1] != kBlank) --k;
  std::string_view first, rest;
  if (k > 0) {
    first = WithoutBlanksAfter(d.substr(0, k));
    rest = WithoutBlanksBefore(d.substr(k));
  } else {
    // No blank to split at: the word longer than the column is cut at the
    // width rather than lost.
    first = d.substr(0, w);
    rest = WithoutBlanksBefore(d.substr(w));
  }
  AppendDescriptionLine(out, first);
  out.append(indent > 0 ? static_cast<size_t>(indent) : 0, kBlank);
  out += kColon;
  AppendDescriptionLine(out, rest);
}
