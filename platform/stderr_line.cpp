// Escaped lines on standard error.

#include "platform/stderr_line.h"

#include "platform/standard_io.h"
#include "platform/terminal_text.h"
#include "text/utf8_sequence.h"

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Two lowercase hex digits follow, high half first: byte 0x1B becomes \x1b.
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// The length of the well-formed UTF-8 sequence that starts at `i` and
// encodes a character from U+00A0 on (U+0080-U+009F are the C1 controls),
// or 0.
size_t PrintableSequenceLength(const std::string& s, size_t i) {
  Utf8Sequence sequence = DecodeUtf8Sequence(std::string_view(s).substr(i));
  // C3 A9 is U+00E9 and gives 2; C2 85 is U+0085 and gives 0 although it is well formed.
  return sequence.form == Utf8Form::kValid && sequence.code_point >= 0xA0 ? sequence.length : 0;
}

}  // namespace

std::string EscapeControlCodes(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      ++i;
    } else if (size_t length = byte >= 0x80 ? PrintableSequenceLength(bytes, i) : 0) {
      out.append(bytes, i, length);
      i += length;
    } else {
      // Only this byte is escaped and the scan resumes at the next one, so a broken sequence does
      // not swallow the text after it.
      AppendEscaped(out, byte);
      ++i;
    }
  }
  return out;
}

std::string EscapeAllButAscii(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      AppendEscaped(out, byte);
    }
  }
  return out;
}

std::string EscapeForStandardError(const std::string& message) {
  // A terminal that does not use UTF-8 may take bytes 0x80-0x9F inside a valid sequence as C1
  // controls, so there only printable ASCII passes.
  bool eight_bit_terminal = StandardErrorIsTerminal() && !TerminalGlyphs().utf8;
  return eight_bit_terminal ? EscapeAllButAscii(message) : EscapeControlCodes(message);
}

void WriteStandardErrorLine(const std::string& message) {
  // The line feed is added after the escaping; one inside the message comes out as \x0a, so each
  // call makes a single line.
  WriteStandardError("xferby: " + EscapeForStandardError(message) + "\n");
}
