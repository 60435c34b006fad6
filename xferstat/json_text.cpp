#include "xferstat/json_text.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "xferstat/host_text.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscaped(std::string& out, std::string_view utf8) {
  for (char ch : utf8) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
}

// `,"name":`, without the comma right after the object's opening brace.
// `name` is short: the field names of the formats.
void Name(std::string& out, const char* name) {
  size_t length = std::char_traits<char>::length(name);
  bool first = out.back() == '{';
  size_t at = out.size();
  out.resize(at + length + (first ? 3 : 4));
  char* p = out.data() + at;
  if (!first) *p++ = ',';
  *p++ = '"';
  std::char_traits<char>::copy(p, name, length);
  p += length;
  *p++ = '"';
  *p = ':';
}

// What each host byte becomes inside a JSON string: itself for the plain
// printable ones, an escape for the quote and the backslash, the UTF-8 of
// its glyph for the rest. Built once; every file of every listing passes
// through it.
struct JsonByte {
  uint8_t length;
  char bytes[4];
};

struct JsonByteTable {
  JsonByte entries[256];
  JsonByteTable() {
    for (int b = 0; b < 256; ++b) {
      JsonByte& e = entries[b];
      std::string text;
      if (b == '"' || b == '\\') {
        text = std::string("\\") + static_cast<char>(b);
      } else {
        AppendHostText(text, std::string_view(reinterpret_cast<const char*>(&b), 1));
      }
      e.length = static_cast<uint8_t>(text.size());
      text.copy(e.bytes, sizeof e.bytes);
    }
  }
};

// The high bit of each byte of `w` that is not plain: below 0x20, 0x7F or
// above, a quote or a backslash (the usual bit tricks on a 64-bit word; no
// sum carries into the next byte, as each byte of `low` is below 0x80).
uint64_t NotPlainBytes(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  uint64_t low = w & ~kHigh;
  uint64_t from_space = low + kOnes * (0x80 - 0x20);          // high bit: byte >= 0x20
  uint64_t del = low + kOnes;                                  // high bit: byte == 0x7F
  uint64_t not_quote = (low ^ kOnes * '"') + kOnes * 0x7F;     // high bit: byte != '"'
  uint64_t not_backslash = (low ^ kOnes * '\\') + kOnes * 0x7F;
  return ~(from_space & not_quote & not_backslash & ~del & ~w) & kHigh;
}

const JsonByteTable kJsonBytes;

}  // namespace

void AppendJsonHostString(std::string& out, std::string_view cp437) {
  size_t at = out.size();
  out.resize(at + JsonHostStringRoom(cp437.size()));
  char* end = PutJsonHostString(out.data() + at, cp437, cp437.data() + cp437.size());
  out.resize(static_cast<size_t>(end - out.data()));
}

// Eight bytes at a time: each word is copied whole, and the output moves on
// past its plain bytes; the first other byte is written from the table.
char* PutJsonHostString(char* p, std::string_view cp437, const char* readable_end) {
  static_assert(std::endian::native == std::endian::little, "the first byte of a word is its lowest");
  const JsonByteTable& table = kJsonBytes;
  *p++ = '"';
  const char* in = cp437.data();
  const char* end = in + cp437.size();
  for (;;) {
    uint64_t w, odd = 0;
    while (end - in >= 8) {  // whole words of plain bytes: the common case
      std::memcpy(&w, in, sizeof w);
      std::memcpy(p, &w, sizeof w);
      if ((odd = NotPlainBytes(w)) != 0) break;
      p += 8;
      in += 8;
    }
    size_t left = static_cast<size_t>(end - in);
    if (left == 0) break;
    if (odd == 0) {  // fewer than 8 bytes left
      if (readable_end - in < 8) {
        const JsonByte& e = table.entries[static_cast<unsigned char>(*in++)];
        std::memcpy(p, e.bytes, 4);  // the table's entries are 4 bytes; only `length` count
        p += e.length;
        continue;
      }
      std::memcpy(&w, in, sizeof w);
      std::memcpy(p, &w, sizeof w);
      odd = NotPlainBytes(w) & (~0ull >> (8 * (8 - left)));
      if (odd == 0) {
        p += left;
        break;
      }
    }
    size_t plain = static_cast<size_t>(std::countr_zero(odd)) / 8;
    p += plain;
    in += plain;
    const JsonByte& e = table.entries[static_cast<unsigned char>(*in++)];
    std::memcpy(p, e.bytes, 4);
    p += e.length;
  }
  *p++ = '"';
  return p;
}

// The number of digits from the bit width, then two digits at a time from
// the end, each pair stored once where it belongs.
char* PutJsonNumber(char* p, int64_t value) {
  if (value < 0) return std::to_chars(p, p + 24, value).ptr;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  static constexpr uint64_t kPowersOf10[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                               10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                               100000000000ull, 1000000000000ull, 10000000000000ull,
                                               100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                               100000000000000000ull, 1000000000000000000ull,
                                               10000000000000000000ull};
  uint64_t v = static_cast<uint64_t>(value);
  uint64_t odd = v | 1;  // as many digits as v (no power of ten above 1 is odd), and never 0
  int t = (std::bit_width(odd) * 1233) >> 12;  // 1233 / 4096 is just over log10(2)
  char* end = p + t - (odd < kPowersOf10[t]) + 1;
  char* d = end;
  while (v >= 100) {
    d -= 2;
    std::memcpy(d, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10)
    std::memcpy(d - 2, kPairs + 2 * v, 2);
  else
    d[-1] = static_cast<char>('0' + v);
  return end;
}

void AppendJsonUtf8String(std::string& out, std::string_view utf8) {
  out += '"';
  AppendEscaped(out, utf8);
  out += '"';
}

void AppendJsonNumberField(std::string& out, const char* name, int64_t value) {
  Name(out, name);
  char digits[24];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<size_t>(end - digits));
}

void AppendJsonHostField(std::string& out, const char* name, std::string_view cp437) {
  Name(out, name);
  AppendJsonHostString(out, cp437);
}

void AppendJsonUtf8Field(std::string& out, const char* name, std::string_view utf8) {
  Name(out, name);
  AppendJsonUtf8String(out, utf8);
}

void AppendJsonAreaFields(std::string& out, const AreaRef& area) {
  AppendJsonNumberField(out, "group", area.group);
  AppendJsonNumberField(out, "number", area.number);
  AppendJsonHostField(out, "title", area.title);
}

void AppendJsonFileFields(std::string& out, const FileRow& file) {
  AppendJsonHostField(out, "name", file.name);
  AppendJsonNumberField(out, "bytes", file.bytes);
  AppendJsonHostField(out, "description", file.description);
  AppendJsonHostField(out, "uploader", file.uploader);
}

void AppendJsonUploaderFields(std::string& out, const UploaderRow& row) {
  AppendJsonNumberField(out, "rank", row.rank);
  AppendJsonHostField(out, "uploader", row.uploader);
  AppendJsonNumberField(out, "files", row.files);
  AppendJsonNumberField(out, "bytes", row.bytes);
  AppendJsonNumberField(out, "areas", row.areas);
}

void AppendJsonAreaRowFields(std::string& out, const AreaRow& row) {
  AppendJsonAreaFields(out, row.area);
  AppendJsonHostField(out, "listing", row.area.listing);
  AppendJsonUtf8Field(out, "status", AreaStatusName(row.status));
  AppendJsonNumberField(out, "entries", row.entries);
  AppendJsonNumberField(out, "files", row.files);
  AppendJsonNumberField(out, "bytes", row.bytes);
  AppendJsonNumberField(out, "uploaders", row.uploaders);
}

void AppendJsonPlaceFields(std::string& out, const DupePlace& place) {
  AppendJsonAreaFields(out, place.area);
  AppendJsonHostField(out, "uploader", place.uploader);
  AppendJsonNumberField(out, "bytes", place.bytes);
}

void AppendJsonDupeFields(std::string& out, const DupeGroup& dupe) {
  AppendJsonHostField(out, "name", dupe.name);
  out += ",\"places\":[";
  for (size_t i = 0; i < dupe.places.size(); ++i) {
    out += i == 0 ? "{" : ",{";
    AppendJsonPlaceFields(out, dupe.places[i]);
    out += '}';
  }
  out += ']';
}
