/*
 * Writes the fields of JSON objects straight onto the end of a string. The row functions append
 * fields without the braces around them; Name decides on the comma by looking at what was written
 * last, so fields can be added in sequence without passing any state. Host text is turned into
 * glyphs through a byte table, while UTF-8 text is copied with the few needed escapes.
 */
#include "xferstat/json_text.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "xferstat/host_escape.h"
#include "xferstat/host_text.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Bytes from 0x80 up are copied unchecked, so the text must already be valid UTF-8.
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
  // `out` must not be empty here. A finished value ends in a quote, a digit or a closing bracket,
  // so a last '{' can only be the object's own opening.
  bool first = out.back() == '{';
  size_t at = out.size();
  // Two quotes and a colon make 3, the comma 4: "rank" as a first field takes 7 bytes.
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
const HostByteTable kJsonBytes = MakeHostByteTableFrom([](std::string& out, char b) {
  if (b == '"' || b == '\\') {
    out += '\\';
    out += b;
  } else {
    AppendHostText(out, std::string_view(&b, 1));
  }
});

}  // namespace

void AppendJsonHostString(std::string& out, std::string_view cp437) {
  size_t at = out.size();
  // Grows to the worst case, writes in place and cuts back to the real end. The resize may move
  // the buffer, so `cp437` must not point into `out`.
  out.resize(at + JsonHostStringRoom(cp437.size()));
  char* end = PutJsonHostString(out.data() + at, cp437, cp437.data() + cp437.size());
  out.resize(static_cast<size_t>(end - out.data()));
}

char* PutJsonHostString(char* p, std::string_view cp437, const char* readable_end) {
  *p++ = '"';
  // The two characters named here are those kJsonBytes escapes with a backslash; keep both in
  // step.
  p = PutEscapedHost<'"', '\\'>(p, cp437, readable_end, kJsonBytes);
  *p++ = '"';
  return p;
}

// The number of digits from the bit width, then two digits at a time from
// the end, each pair stored once where it belongs.
char* PutJsonNumber(char* p, int64_t value) {
  // 24 is enough for the longest negative, 20 characters with its sign.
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
  // An estimate of the digits less one, which can be one too high; the comparison below corrects
  // it. 999 and 1000 both give 3, but 999 < 1000 takes one off, so they end at p + 3 and p + 4.
  // For 0, `odd` is 1 and one digit is left.
  int t = (std::bit_width(odd) * 1233) >> 12;  // 1233 / 4096 is just over log10(2)
  char* end = p + t - (odd < kPowersOf10[t]) + 1;
  char* d = end;
  // 12345 writes 45, then 23, and leaves 1 for the single digit below.
  while (v >= 100) {
    d -= 2;
    std::memcpy(d, kPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10)
    std::memcpy(d - 2, kPairs + 2 * v, 2);
  else
    d[-1] = static_cast<char>('0' + v);
  // Already known before the first digit was written; no terminator follows.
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
  // Goes out as UTF-8, unlike the other strings of the row, which are host text.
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
  // The comma is fixed because the name field always comes before it. Without places the list is
  // written as [].
  out += ",\"places\":[";
  for (size_t i = 0; i < dupe.places.size(); ++i) {
    // The brace has to be the last character when the fields start, or Name would put a comma
    // before the first.
    out += i == 0 ? "{" : ",{";
    AppendJsonPlaceFields(out, dupe.places[i]);
    out += '}';
  }
  out += ']';
}
