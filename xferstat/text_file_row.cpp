#include "xferstat/text_file_row.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "report/description_wrap.h"
#include "xferstat/column_text.h"
#include "xferstat/decimal_digits.h"
#include "xferstat/host_escape.h"
#include "xferstat/host_text.h"
#include "host/dir_entry.h"

namespace {

// A host byte in text: its glyph's UTF-8.
const HostByteTable kTextBytes = MakeHostByteTableFrom([](std::string& out, char b) {
  AppendHostText(out, std::string_view(&b, 1));
});

constexpr size_t kCleanedLimit = 78;                         // CleanedDescription keeps at most this much

char* Put(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// Blanks as one fixed copy of kBlankBlock where that is enough (the room
// has that much to spare past the end), so a short run costs no call.
constexpr size_t kBlankBlock = 64;
constexpr char kBlanks[kBlankBlock + 1] = "                                                                ";

// A colour sequence, which is empty without colour: then no copy at all.
char* PutColour(char* p, std::string_view sgr) { return sgr.empty() ? p : Put(p, sgr); }

char* PutBlanks(char* p, size_t count) {
  if (count <= kBlankBlock) {
    std::memcpy(p, kBlanks, kBlankBlock);
  } else {
    std::memset(p, ' ', count);
  }
  return p + count;
}

char* PutHost(char* p, std::string_view cp437, const char* readable_end) {
  return PutEscapedHost<>(p, cp437, readable_end, kTextBytes);
}

// An uploader padded to `width`, its trailing blanks shown as the symbol;
// cut (with a '>') only when the line's other `others` columns leave it no
// room. Returns the columns written.
size_t PutKey(char*& p, std::string_view key, size_t width, size_t others, size_t usable, const char* readable_end,
              bool* marked) {
  size_t room = usable > others ? usable - others : 8;
  if (usable == 0 || room > key.size()) room = key.size();
  const size_t blanks = TrailingBlanks(key);
  const bool cut = room < key.size();
  std::string_view shown = key.substr(0, cut ? (room > 0 ? room - 1 : 0) : key.size() - blanks);
  p = PutHost(p, shown, readable_end);
  size_t columns = shown.size();
  if (cut) {
    *p++ = '>';
    ++columns;
  } else {
    for (size_t i = 0; i < blanks; ++i) p = Put(p, kTrailingBlankSymbol);
    columns += blanks;
    *marked = *marked || blanks > 0;
  }
  if (columns < width) p = PutBlanks(p, width - columns);
  return std::max(columns, width);
}

// The lines of WrapAtBlanks(text, width, ColumnCount::Bytes), one at a
// time: while the text is wider than the width, a line up to the last
// blank within width + 1 columns (or the width itself when there is none),
// the blanks after it dropped; then what is left, even when empty.
// The bytes up to `readable_end` may be read (not used).
class BlankWrap {
 public:
  BlankWrap(std::string_view text, size_t width, const char* readable_end)
      : text_(text), width_(width == 0 ? 1 : width), readable_end_(readable_end) {}
  bool Next(std::string_view* line) {
    if (done_) return false;
    if (text_.size() <= width_) {
      *line = text_;
      done_ = true;
      return true;
    }
    const size_t blank = LastBlank(width_ + 1);
    if (blank == 0) {
      *line = text_.substr(0, width_);
      text_.remove_prefix(width_);
    } else {
      *line = text_.substr(0, blank);
      text_.remove_prefix(blank + 1);
    }
    while (!text_.empty() && text_.front() == ' ') text_.remove_prefix(1);
    return true;
  }

 private:
  // The place of the last blank among the first `n` bytes of the text, or
  // 0 when there is none (or it is the first): sixteen bytes at a time
  // where the bytes after them may be read.
  size_t LastBlank(size_t n) const {
    const char* in = text_.data();
#if defined(__SSE2__)
    if (readable_end_ != nullptr && readable_end_ >= in && static_cast<size_t>(readable_end_ - in) >= n + 15) {
      size_t last = 0;
      for (size_t i = 0; i < n; i += 16) {
        unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), _mm_set1_epi8(' '))));
        if (n - i < 16) blanks &= (1u << (n - i)) - 1;
        if (blanks != 0) last = i + 31 - static_cast<size_t>(std::countl_zero(blanks));
      }
      return last;
    }
#endif
    const void* found = ::memrchr(in, ' ', n);
    return found == nullptr ? 0 : static_cast<size_t>(static_cast<const char*>(found) - in);
  }

  std::string_view text_;
  size_t width_;
  const char* readable_end_;
  bool done_ = false;
};

}  // namespace

size_t TextFileRowRoom(const FileFields& file, const TextFilesLayout& layout) {
  // Each line of the description: up to a column's width of blanks before
  // it and its line end.
  const size_t lines = std::min(file.description.size(), kCleanedLimit) + 1;
  return 2 + layout.name_colour.size() + kTextNameWidth + 2 * layout.reset.size() + 2 + layout.number_colour.size() +
         20 + 2 + kTextWideUploaderWidth + 1 + kTrailingBlankSymbol.size() * file.uploader.size() +
         EscapedHostRoom(file.name.size() + file.uploader.size() + file.description.size(), kTextBytes.longest) +
         lines * (kTextFilesFixed + kTextWideUploaderWidth + 2 + 1) + 2 + kBlankBlock;
}

char* PutTextFileRow(char* p, const FileFields& file, const TextFilesLayout& layout, Text* storage, bool* marked) {
  const size_t usable = layout.usable;
  const size_t uploader_width = usable == 0 || usable >= 90 ? kTextWideUploaderWidth : kTextUploaderWidth;
  const size_t column = kTextFilesFixed + uploader_width + 2;
  char* const line = p;
  p = Put(p, "  ");
  p = PutColour(p, layout.name_colour);
  p = PutHost(p, file.name, file.record_end);
  if (file.name.size() < kTextNameWidth) p = PutBlanks(p, kTextNameWidth - file.name.size());
  p = PutColour(p, layout.reset);
  p = Put(p, "  ");
  p = PutColour(p, layout.number_colour);
  p = PutDecimalRight(p, file.bytes, kTextSizeWidth);
  p = PutColour(p, layout.reset);
  p = Put(p, "  ");
  const size_t columns =
      kTextFilesFixed + PutKey(p, file.uploader, uploader_width, kTextFilesFixed, usable, file.record_end, marked);

  const std::string_view description = CleanedDescription(file.description, file.record_end, storage);
  const char* readable = description.data() == storage->data() ? storage->data() + storage->size() : file.record_end;
  if (usable == 0) {
    p = Put(p, "  ");
    p = PutHost(p, description, readable);
    *p++ = '\n';
    return p;
  }
  // Beside the line when the column is wide enough, else under it.
  const bool beside = usable >= column + kTextLeastDescription;
  const size_t indent = beside ? column : kTextUnderIndent;
  BlankWrap wrap(description, usable - indent, readable);
  std::string_view text;
  bool pending = wrap.Next(&text);  // there is always a first line
  if (beside && columns + 2 <= column && !description.empty()) {
    p = PutBlanks(p, column - columns);
    p = PutHost(p, text, readable);
    pending = false;
  }
  while (p > line && p[-1] == ' ') --p;
  *p++ = '\n';
  for (; pending || wrap.Next(&text); pending = false) {
    if (text.empty()) continue;
    p = PutBlanks(p, indent);
    p = PutHost(p, text, readable);
    *p++ = '\n';
  }
  return p;
}

PlainTextRows PlainTextRowsFor(const TextFilesLayout& layout) {
  PlainTextRows rows;
  const size_t usable = layout.usable;
  rows.uploader_width = usable == 0 || usable >= 90 ? kTextWideUploaderWidth : kTextUploaderWidth;
  rows.column = kTextFilesFixed + rows.uploader_width + 2;
  rows.one_line = usable == 0;
  rows.width = usable == 0 ? kCleanedLimit : usable - std::min(usable, rows.column);
  const bool plain = layout.name_colour.empty() && layout.number_colour.empty() && layout.reset.empty();
  // The uploader must fit beside the others uncut, and the description
  // beside them: then every line is laid out the same way.
  rows.usable = plain && (usable == 0 || (usable >= rows.column + kTextLeastDescription &&
                                          usable > kTextFilesFixed + rows.uploader_width));
  return rows;
}

namespace {

// The size column from tables small enough to stay near: the two digits
// of every number below 100, and the three places of every number below
// 1,000 with blanks before its first digit (all blanks for 0).
struct SizeDigits {
  char two[100][2];
  char three[1000][4];
};
constexpr SizeDigits MakeSizeDigits() {
  SizeDigits t{};
  for (int n = 0; n < 100; ++n) {
    t.two[n][0] = static_cast<char>('0' + n / 10);
    t.two[n][1] = static_cast<char>('0' + n % 10);
  }
  for (int n = 0; n < 1000; ++n)
    for (int i = 0, v = n; i < 4; ++i, v /= 10) t.three[n][2 - i < 0 ? 3 : 2 - i] = v == 0 ? ' ' : static_cast<char>('0' + v % 10);
  return t;
}
constexpr SizeDigits kSizeDigits = MakeSizeDigits();

// The line of the record at `record` when it is of the common kind (see
// PlainTextRows), else nullptr with nothing written that counts.
inline char* PutPlainTextRecordRow(char* p, const uint8_t* record, const PlainTextRows& rows) {
#if defined(__SSE2__)
  static_assert(kFileNameOffset == 0 && kDescriptionOffset == 13 && kUploaderOffset == 97 && kDirEntryBytes == 147,
                "the blocks read below lie within the record");
  static_assert(kTextWideUploaderWidth <= 32 && kTextNameWidth + 2 <= 16 && kCleanedLimit <= 80);
  // Copied, as the stores through `p` might otherwise change them.
  const size_t column = rows.column, width = rows.width, uploader_width = rows.uploader_width;
  const bool one_line = rows.one_line;
  // kFirstBytes + 16 - n: a block whose first n bytes are all ones.
  alignas(16) static constexpr unsigned char kFirstBytes[32] = {
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  const auto load = [](const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); };
  const auto store = [](void* at, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(at), v); };
  const auto first_bytes = [&](size_t n) { return load(kFirstBytes + 16 - n); };
  const __m128i blanks = _mm_set1_epi8(' ');
  const auto padded = [&](__m128i v, __m128i keep) { return _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, blanks)); };
  const auto bits = [](__m128i v) { return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))); };
  // Not 0x20-0x7E: one added, they are the bytes below 0x21 as signed.
  const auto odd_bytes = [](__m128i v) { return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x21)); };
  const auto odd_bits = [&](__m128i v) { return bits(odd_bytes(v)); };
  const auto blank_bits = [&](__m128i v) { return bits(_mm_cmpeq_epi8(v, blanks)); };

  const char* in = reinterpret_cast<const char*>(record);
  const size_t name_size = FieldLength(record, kFileNameOffset, kFileNameRoom);
  const size_t uploader_size = FieldLength(record, kUploaderOffset, kUploaderRoom);
  if (uploader_size > uploader_width) return nullptr;
  const __m128i name = load(in + kFileNameOffset + 1);
  const __m128i uploader_low = load(in + kUploaderOffset + 1), uploader_high = load(in + kUploaderOffset + 17);
  // Every name byte plain, every uploader byte plain and its last no blank
  // (a blank that ends it is shown as a symbol).
  const uint64_t fields_odd = (odd_bits(name) & ((1u << name_size) - 1)) |
                              ((odd_bits(uploader_low) | odd_bits(uploader_high) << 16) &
                               (uploader_size == 0 ? 0 : ~0u >> (32 - uploader_size)))
                                  << 16;
  if (fields_odd != 0 || in[kUploaderOffset + uploader_size] == ' ') return nullptr;  // size 0: the length byte

  // The description's first kCleanedLimit bytes: bits of its blanks and of
  // the bytes that are not plain.
  const char* field = in + kDescriptionOffset + 1;
  const size_t end = std::min(FieldLength(record, kDescriptionOffset, kDescriptionRoom), kCleanedLimit);
  const __m128i d0 = load(field), d1 = load(field + 16), d2 = load(field + 32), d3 = load(field + 48),
                d4 = load(field + 64);
  const uint64_t low_room = end >= 64 ? ~0ull : (1ull << end) - 1;
  const uint64_t high_room = end > 64 ? (1ull << (end - 64)) - 1 : 0;
  const uint64_t low =
      (blank_bits(d0) | blank_bits(d1) << 16 | blank_bits(d2) << 32 | blank_bits(d3) << 48) & low_room;
  const uint64_t high = blank_bits(d4) & high_room;
  const uint64_t shown_low = ~low & low_room, shown_high = ~high & high_room;
  if ((shown_low | shown_high) == 0) return nullptr;  // no description: the line ends otherwise
  // A byte to convert among the first `end` (the blanks around the text
  // are plain): the places below `end` of each block, as signed bytes.
  const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i room = _mm_set1_epi8(static_cast<char>(end));
  const auto odd_in = [&](__m128i v, int block) {
    return _mm_and_si128(odd_bytes(v), _mm_cmplt_epi8(_mm_add_epi8(places, _mm_set1_epi8(static_cast<char>(16 * block))), room));
  };
  if (bits(_mm_or_si128(_mm_or_si128(_mm_or_si128(odd_in(d0, 0), odd_in(d1, 1)), _mm_or_si128(odd_in(d2, 2), odd_in(d3, 3))),
                        odd_in(d4, 4))) != 0)
    return nullptr;
  const size_t first = shown_low != 0 ? static_cast<size_t>(std::countr_zero(shown_low))
                                      : 64 + static_cast<size_t>(std::countr_zero(shown_high));
  const size_t last = shown_high != 0 ? 128 - static_cast<size_t>(std::countl_zero(shown_high))
                                      : 64 - static_cast<size_t>(std::countl_zero(shown_low));
  const size_t size = last - first;
  __extension__ typedef unsigned __int128 Bits;
  const Bits blank_at = (Bits{high} << 64 | low) >> first;  // from the first shown byte
  const Bits inside = (Bits{1} << size) - 1;
  if ((blank_at & blank_at >> 1 & inside) != 0) return nullptr;  // a doubled blank: cleaned otherwise

  // The field in a block of its own, so that every line is copied in three
  // whole blocks however far into the text it starts.
  alignas(16) char copy[80 + 48 + 16];
  store(copy, d0);
  store(copy + 16, d1);
  store(copy + 32, d2);
  store(copy + 48, d3);
  store(copy + 64, d4);
  store(copy + 80, blanks);
  store(copy + 96, blanks);
  store(copy + 112, blanks);
  store(copy + 128, blanks);
  const char* text = copy + first;

  // "  NAME  SIZE  UPLOADER  ": each column padded with blanks in one
  // block, each block written over the padding of the one before.
  std::memcpy(p, "  ", 2);
  store(p + 2, padded(name, first_bytes(name_size)));
  const int64_t bytes = (record[kBlocksOffset] | record[kBlocksOffset + 1] << 8) * kBlockBytes;
  static_assert(kTextSizeWidth == 7);
  char* const size_at = p + 2 + kTextNameWidth + 2;
  if (bytes >= 10000 && bytes < 10000000) {
    const uint32_t value = static_cast<uint32_t>(bytes), low = value % 10000;
    std::memcpy(size_at, kSizeDigits.three[value / 10000], 4);
    std::memcpy(size_at + 3, kSizeDigits.two[low / 100], 2);
    std::memcpy(size_at + 5, kSizeDigits.two[low % 100], 2);
  } else {
    PutDecimalRight(size_at, bytes, kTextSizeWidth);
  }
  char* const key = p + kTextFilesFixed;
  std::memcpy(key - 2, "  ", 2);
  store(key, padded(uploader_low, first_bytes(std::min<size_t>(uploader_size, 16))));
  store(key + 16, padded(uploader_high, first_bytes(uploader_size > 16 ? uploader_size - 16 : 0)));

  // The description from `column`, wrapped at its last blank within
  // width + 1 columns (cut at the width where there is none); the blank
  // at a break is dropped, and no two blanks follow each other.
  const auto put_text = [&](char* out, size_t from, size_t count) {
    store(out, load(text + from));
    store(out + 16, load(text + from + 16));
    store(out + 32, load(text + from + 32));
    for (size_t i = 48; i < count; i += 16) store(out + i, load(text + from + i));
    return out + count;
  };
  char* out = p + column;
  size_t from = 0;
  if (!one_line) {
    while (size - from > width) {
      const Bits window = (blank_at >> from) & ((Bits{1} << (width + 1)) - 1);
      size_t count = width, next = from + width;
      if (window != 0) {
        const uint64_t window_high = static_cast<uint64_t>(window >> 64);
        count = window_high != 0 ? 127 - static_cast<size_t>(std::countl_zero(window_high))
                                 : 63 - static_cast<size_t>(std::countl_zero(static_cast<uint64_t>(window)));
        next = from + count + 1;
      }  // else no blank follows the cut either: the window holds the place after it
      out = put_text(out, from, count);
      *out++ = '\n';
      static_assert(kTextFilesFixed + kTextWideUploaderWidth + 2 <= 64);
      store(out, blanks);
      store(out + 16, blanks);
      store(out + 32, blanks);
      store(out + 48, blanks);
      out += column;
      from = next;
    }
  }
  out = put_text(out, from, size - from);
  *out++ = '\n';
  return out;
#else
  (void)p;
  (void)record;
  (void)rows;
  return nullptr;
#endif
}

}  // namespace

void PutTextRecordRows(OutputStream& out, const uint8_t* first, size_t count, size_t room, const TextFilesLayout& layout,
                       const PlainTextRows& rows, Text* storage, bool* marked) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* record = first + i * kDirEntryBytes;
    char* p = out.Reserve(room);
    char* end = rows.usable ? PutPlainTextRecordRow(p, record, rows) : nullptr;
    if (end == nullptr) end = PutTextFileRow(p, RecordFields(record), layout, storage, marked);
    out.Commit(end);
  }
}
