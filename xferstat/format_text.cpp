// text: UTF-8 with LF line ends and aligned columns, for a person at a
// terminal or in a mail; in colour when asked. To a terminal whose locale
// is not UTF-8 the glyphs are written in the locale's encoding with ASCII
// stand-ins, as xferby writes its final screen text, so no byte 0x80-0x9F
// (a C1 control there) reaches it.

#include "platform/stderr_line.h"
#include "platform/terminal_text.h"
#include "report/area_heading.h"
#include "report/description_wrap.h"
#include "xferstat/argument_text.h"
#include "xferstat/formats.h"
#include "xferstat/host_text.h"

namespace {

// A column's text, aligned to the right or the left of `width`.
Text PadRight(const Text& text, int width) { return PadText(text, width, true); }
Text PadLeft(const Text& text, int width) { return PadText(text, width, false); }

// SGR sequences of the few colours used; empty without colour.
struct Palette {
  const char* heading = "";
  const char* number = "";
  const char* name = "";
  const char* alert = "";
  const char* reset = "";
};

constexpr Palette kColours{"\x1b[1;33m", "\x1b[32m", "\x1b[1;36m", "\x1b[1;31m", "\x1b[0m"};
constexpr Palette kPlain{};

std::string Number(int64_t n) { return std::to_string(n); }

class TextFormat : public ReportFormat {
 public:
  explicit TextFormat(const FormatContext& context)
      : out_(*context.out), c_(context.colour ? kColours : kPlain), glyphs_(context.terminal_glyphs) {}

  void Begin(const Query& query) override {
    view_ = query.view;
    Put(c_.heading + Local(query.description) + c_.reset + "\n");
    switch (query.view) {
      case View::Files: break;
      case View::Top:
        Put("\n" + PadRight("Rank", 4) + "  " + PadLeft("Uploader", kUploaderWidth) + "  " + PadRight("Files", 7) + "  " +
            PadRight("Bytes", 12) + "  " + PadRight("Areas", 5) + "\n");
        break;
      case View::Areas:
        Put("\n" + PadRight("Group", 5) + "  " + PadRight("Area", 5) + "  " + PadLeft("Title", 39) + "  " +
            PadLeft("Status", 10) + "  " + PadRight("Entries", 7) + "  " + PadRight("Files", 7) + "  " + PadRight("Bytes", 12) +
            "  " + PadRight("Uploaders", 9) + "  Listing\n");
        break;
      case View::Dupes: break;
    }
  }

  void AreaBegun(const AreaRef& area) override {
    Put("\n" + std::string(c_.heading) + Host(AreaHeading(area.group, area.number, area.title)) + c_.reset + "\n");
  }

  void Entry(const AreaRef&, const FileRow& file) override {
    line_.assign("  ");
    line_ += c_.name;
    HostCell(file.name, 12);
    line_ += c_.reset;
    line_ += "  ";
    line_ += c_.number;
    line_ += PadRight(Number(file.bytes), 9);
    line_ += c_.reset;
    line_ += "  ";
    HostCell(file.uploader, kUploaderWidth);
    line_ += "  ";
    AppendHost(line_, CleanedDescription(file.description, &description_));
    line_ += '\n';
    out_.Put(line_);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals& totals) override {
    if (status != AreaStatus::Ok)
      Put("  " + std::string(c_.alert) + "listing " + Host(area.listing) + " " + AreaStatusName(status) + c_.reset +
          "\n");
    Put("  " + Counts(totals.files, totals.bytes) + "\n");
  }

  void UploaderRanked(const UploaderRow& row) override {
    line_.assign(PadRight(Number(row.rank), 4));
    line_ += "  ";
    line_ += c_.name;
    HostCell(row.uploader, kUploaderWidth);
    line_ += c_.reset;
    line_ += "  " + PadRight(Number(row.files), 7) + "  " + PadRight(Number(row.bytes), 12) + "  " +
             PadRight(Number(row.areas), 5) + "\n";
    out_.Put(line_);
  }

  void AreaListed(const AreaRow& row) override {
    line_.assign(PadRight(Number(row.area.group), 5) + "  " + PadRight(Number(row.area.number), 5) + "  ");
    HostCell(row.area.title, 39);
    line_ += "  " + PadLeft(AreaStatusName(row.status), 10) + "  " + PadRight(Number(row.entries), 7) + "  " +
             PadRight(Number(row.files), 7) + "  " + PadRight(Number(row.bytes), 12) + "  " +
             PadRight(Number(row.uploaders), 9) + "  " + Host(row.area.listing) + "\n";
    out_.Put(line_);
  }

  void DupeFound(const DupeGroup& dupe) override {
    Put("\n" + std::string(c_.name) + Host(dupe.name) + c_.reset + "\n");
    for (const DupePlace& p : dupe.places) {
      line_.assign("  ");
      HostCell(AreaHeading(p.area.group, p.area.number, p.area.title), 63);
      line_ += "  ";
      HostCell(p.uploader, kUploaderWidth);
      line_ += "  " + std::string(c_.number) + PadRight(Number(p.bytes), 9) + c_.reset + "\n";
      out_.Put(line_);
    }
  }

  void End(const Summary& summary) override {
    if (view_ == View::Dupes && summary.rows == 0) {
      Put("\nNo file name occurs more than once.\n");
      return;
    }
    Put("\n" + std::string(c_.heading) + "Total: " + Counts(summary.total_files, summary.total_bytes) + c_.reset +
        "\n");
  }

 private:
  static constexpr int kUploaderWidth = 24;

  void AppendHost(std::string& out, std::string_view cp437) const {
    if (glyphs_ != nullptr) {
      AppendGlyphsIn(out, cp437, *glyphs_);
    } else {
      AppendHostText(out, cp437);
    }
  }
  std::string Host(const Text& cp437) const {
    std::string out;
    AppendHost(out, cp437);
    return out;
  }
  // Text made of ASCII and host glyphs (the query line), as host text is
  // written.
  std::string Local(const std::string& utf8) const {
    if (glyphs_ == nullptr) return utf8;
    Text cp437;
    return Utf8ToCp437(utf8, &cp437) ? Host(cp437) : EscapeAllButAscii(utf8);
  }
  static std::string Counts(int64_t files, int64_t bytes) {
    return Number(files) + (files == 1 ? " file, " : " files, ") + Number(bytes) + " bytes";
  }
  // Host text padded to `width` columns: one glyph per byte.
  void HostCell(const Text& cp437, size_t width) {
    AppendHost(line_, cp437);
    if (cp437.size() < width) line_.append(width - cp437.size(), ' ');
  }
  void Put(const std::string& text) { out_.Put(text); }

  OutputStream& out_;
  View view_ = View::Files;
  Palette c_;
  const GlyphEncoding* glyphs_;
  std::string line_;  // reused from line to line
  Text description_;  // a cleaned description, when it needs a copy
};

}  // namespace

std::unique_ptr<ReportFormat> MakeTextFormat(const FormatContext& context) {
  return std::make_unique<TextFormat>(context);
}
