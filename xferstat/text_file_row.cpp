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
