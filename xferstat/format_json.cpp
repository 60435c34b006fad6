// json: one document. The files of an area are gathered until the area
// ends (its status comes last) and written then; nothing is held for the
// whole host.

#include "xferstat/formats.h"
#include "xferstat/json_text.h"

namespace {

// Writes the document in pieces: Begin opens the outer object and its main array, each area or row
// becomes one element of that array, and End closes both. Begin must therefore come first and End
// last, and the output is complete JSON only after End.
class JsonFormat : public ReportFormat {
 public:
  explicit JsonFormat(const FormatContext& context) : out_(*context.out) {}

  void Begin(const Query& query) override {
    // Set before ArrayName is called below, which picks the array's key from it.
    view_ = query.view;
    std::string head = "{";
    AppendJsonNumberField(head, "version", 1);
    AppendJsonUtf8Field(head, "view", ViewName(query.view));
    AppendJsonUtf8Field(head, "query", query.description);
    head += ",\"";
    head += ArrayName();
    head += "\":[";
    out_.Put(head);
  }

  void AreaBegun(const AreaRef&) override { files_.clear(); }

  void Entry(const AreaRef&, const FileRow& file) override {
    // An empty files_ marks the area's first file, so the comma stands only between two files and
    // none trails the last.
    files_ += files_.empty() ? "\n{" : ",\n{";
    AppendJsonFileFields(files_, file);
    files_ += '}';
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals& totals) override {
    std::string o = "{";
    AppendJsonAreaFields(o, area);
    AppendJsonHostField(o, "listing", area.listing);
    AppendJsonUtf8Field(o, "status", AreaStatusName(status));
    o += ",\"files\":[";
    // The gathered objects already hold their separators and go in as they are; an area without
    // files gives [].
    o += files_;
    o += "]";
    AppendJsonNumberField(o, "total_files", totals.files);
    AppendJsonNumberField(o, "total_bytes", totals.bytes);
    o += '}';
    Element(o);
    files_.clear();
  }

  void UploaderRanked(const UploaderRow& row) override { ObjectElement(AppendJsonUploaderFields, row); }
  void AreaListed(const AreaRow& row) override { ObjectElement(AppendJsonAreaRowFields, row); }
  void DupeFound(const DupeGroup& dupe) override { ObjectElement(AppendJsonDupeFields, dupe); }

  void ProblemArea(const AreaRef& area, AreaStatus status) override {
    // Held back until End, because the main array is still open and the problems go into an array
    // of their own.
    problems_ += problems_.empty() ? "\n{" : ",\n{";
    AppendJsonAreaFields(problems_, area);
    AppendJsonHostField(problems_, "listing", area.listing);
    AppendJsonUtf8Field(problems_, "status", AreaStatusName(status));
    problems_ += '}';
  }

  void End(const Summary& summary) override {
    // top and dupes carry the areas whose listing failed, [] when none did.
    if (view_ == View::Top || view_ == View::Dupes) {
      out_.Put("\n],\"problems\":[");
      out_.Put(problems_);
      first_ = true;
    }
    std::string tail = "{";
    AppendJsonNumberField(tail, "total_files", summary.total_files);
    AppendJsonNumberField(tail, "total_bytes", summary.total_bytes);
    // Closes whichever array is still open: problems for top and dupes, the main one otherwise.
    out_.Put("\n],");
    // The brace only starts the tail; it is dropped here because the outer object is already open.
    out_.Put(std::string_view(tail).substr(1));
    out_.Put("}\n");
  }

 private:
  const char* ArrayName() const {
    switch (view_) {
      case View::Files: return "areas";
      case View::Top: return "uploaders";
      case View::Areas: return "areas";
      case View::Dupes: return "dupes";
    }
    return "areas";
  }

  void Element(const std::string& object) {
    // The separator goes before an element, since nothing here tells whether another will follow.
    out_.Put(first_ ? "\n" : ",\n");
    first_ = false;
    out_.Put(object);
  }

  // An element of one object: the fields `append` writes for `row`.
  template <typename Row>
  void ObjectElement(void (*append)(std::string&, const Row&), const Row& row) {
    std::string o = "{";
    append(o, row);
    Element(o + "}");
  }

  OutputStream& out_;
  View view_ = View::Files;
  bool first_ = true;
  std::string files_;  // the current area's file objects
  std::string problems_;  // top, dupes: the problem objects
};

}  // namespace

std::unique_ptr<ReportFormat> MakeJsonFormat(const FormatContext& context) {
  return std::make_unique<JsonFormat>(context);
}
