#pragma once
// Host text (code page 437) written straight into an output buffer through
// a table of what each byte becomes in one format: its glyph's UTF-8, or an
// escape for the few bytes the format reserves. Sixteen bytes (eight
// without SSE2) are tested at a time, and runs of plain printable ASCII are
// copied as they stand.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What one host byte becomes: `length` bytes of `bytes`. Eight bytes in
// all, so an entry is copied with one move and only `length` of it counts.
struct EscapedByte {
  char bytes[7];
  uint8_t length;
};

struct HostByteTable {
  EscapedByte entries[256];
  uint8_t marks[256] = {};  // what a byte tells the writer it met (0: nothing)
  uint8_t longest = 0;      // the longest entry's length
};

// The table whose every entry is what `form(out, byte)` appends to a
// string (at most 7 bytes).
template <class Form>
HostByteTable MakeHostByteTableFrom(Form form);

// The room PutEscapedHost may need for `bytes` host bytes: the longest
// entry for each, and a block it may write past its end.
constexpr size_t EscapedHostRoom(size_t bytes, size_t longest) { return bytes * longest + 16; }

// The high bit of each byte of `w` that is not plain: below 0x20, 0x7F or
// above, or one of `Special` (each below 0x80). The usual bit tricks on a
// 64-bit word: no sum carries into the next byte, as each byte of `low` is
// below 0x80.
template <char... Special>
inline uint64_t NotPlainBytes(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  uint64_t low = w & ~kHigh;
  uint64_t plain = (low + kOnes * (0x80 - 0x20)) & ~(low + kOnes) & ~w;  // 0x20 to 0x7E
  ((plain &= (low ^ kOnes * static_cast<uint8_t>(Special)) + kOnes * 0x7F), ...);
  return ~plain & kHigh;
}

inline char* PutEntry(char* p, unsigned char byte, const HostByteTable& table, uint8_t* marks_met) {
  const EscapedByte& e = table.entries[byte];
  std::memcpy(p, e.bytes, sizeof e);
  if (marks_met != nullptr) *marks_met |= table.marks[byte];
  return p + e.length;
}

#if defined(__SSE2__)
// The same for 16 bytes at once: bit i of the mask is set when byte i is
// not plain.
template <char... Special>
inline unsigned NotPlainMask(__m128i v) {
  // Signed, 0x80 and above are below 0x20 too.
  __m128i odd = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
  ((odd = _mm_or_si128(odd, _mm_cmpeq_epi8(v, _mm_set1_epi8(Special)))), ...);
  return static_cast<unsigned>(_mm_movemask_epi8(odd));
}
#endif

// Writes `cp437` at `p` through `table`, whose entries for the bytes that
// are plain by NotPlainBytes<Special...> must be the bytes themselves;
// returns the end, and ORs the marks of the bytes met into `*marks_met`
// when it is given. `p` has EscapedHostRoom; the bytes after the text, up
// to `readable_end`, may be read (not used). Each block of plain bytes is
// copied whole and the output moves on past them; the first other byte is
// written from the table.
template <char... Special>
inline char* PutEscapedHost(char* p, std::string_view cp437, const char* readable_end, const HostByteTable& table,
                            uint8_t* marks_met = nullptr) {
  const char* in = cp437.data();
  const char* end = in + cp437.size();
#if defined(__SSE2__)
  constexpr size_t kBlock = 16;
  using Bits = unsigned;
  const auto odd_in = [](const char* from, char* to) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
    return NotPlainMask<Special...>(v);
  };
  const auto plain_count = [](Bits odd) { return static_cast<size_t>(std::countr_zero(odd)); };
  const auto first_bytes = [](size_t n) { return (Bits{1} << n) - 1; };
#else
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  constexpr size_t kBlock = 8;
  using Bits = uint64_t;
  const auto odd_in = [](const char* from, char* to) {
    uint64_t w;
    std::memcpy(&w, from, sizeof w);
    std::memcpy(to, &w, sizeof w);
    return NotPlainBytes<Special...>(w);
  };
  const auto plain_count = [](Bits odd) { return static_cast<size_t>(std::countr_zero(odd)) / 8; };
  const auto first_bytes = [](size_t n) { return ~0ull >> (8 * (8 - n)); };
#endif
  for (;;) {
    Bits odd = 0;
    while (static_cast<size_t>(end - in) >= kBlock) {  // whole blocks of plain bytes: the common case
      if ((odd = odd_in(in, p)) != 0) break;
      p += kBlock;
      in += kBlock;
    }
    size_t left = static_cast<size_t>(end - in);
    if (left == 0) break;
    if (odd == 0) {  // fewer than a block left
      if (static_cast<size_t>(readable_end - in) < kBlock) {
        p = PutEntry(p, static_cast<unsigned char>(*in++), table, marks_met);
        continue;
      }
      odd = odd_in(in, p) & first_bytes(left);
      if (odd == 0) {
        p += left;
        break;
      }
    }
    size_t plain = plain_count(odd);
    p += plain;
    in += plain;
    p = PutEntry(p, static_cast<unsigned char>(*in++), table, marks_met);
  }
  return p;
}

template <class Form>
HostByteTable MakeHostByteTableFrom(Form form) {
  HostByteTable table{};
  for (int b = 0; b < 256; ++b) {
    std::string text;
    form(text, static_cast<char>(b));
    EscapedByte& e = table.entries[b];
    e.length = static_cast<uint8_t>(text.copy(e.bytes, sizeof e.bytes));
    if (e.length > table.longest) table.longest = e.length;
  }
  return table;
}
