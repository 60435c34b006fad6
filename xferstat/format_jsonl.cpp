// jsonl: one JSON object per line, each with its "type"; the last line is
// the summary. Every line is written as soon as its event arrives.

#include "xferstat/formats.h"
#include "xferstat/json_text.h"

namespace {

class JsonlFormat : public ReportFormat {
 public:
  explicit JsonlFormat(const FormatContext& context) : out_(*context.out) {}

  void Begin(const Query& query) override { view_ = query.view; }

  void Entry(const AreaRef& area, const FileRow& file) override {
    Start("file");
    AppendJsonAreaFields(line_, area);
    AppendJsonFileFields(line_, file);
    Finish();
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals&) override {
    if (status == AreaStatus::Ok) return;
    Start("problem");
    AppendJsonAreaFields(line_, area);
    AppendJsonHostField(line_, "listing", area.listing);
    AppendJsonUtf8Field(line_, "status", AreaStatusName(status));
    Finish();
  }

  void UploaderRanked(const UploaderRow& row) override {
    Start("uploader");
    AppendJsonUploaderFields(line_, row);
    Finish();
  }

  void AreaListed(const AreaRow& row) override {
    Start("area");
    AppendJsonAreaRowFields(line_, row);
    Finish();
  }

  void DupeFound(const DupeGroup& dupe) override {
    Start("dupe");
    AppendJsonDupeFields(line_, dupe);
    Finish();
  }

  void End(const Summary& summary) override {
    Start("summary");
    AppendJsonNumberField(line_, "version", 1);
    AppendJsonUtf8Field(line_, "view", ViewName(view_));
    AppendJsonNumberField(line_, "total_files", summary.total_files);
    AppendJsonNumberField(line_, "total_bytes", summary.total_bytes);
    Finish();
  }

 private:
  void Start(const char* type) {
    line_.assign("{\"type\":\"");
    line_ += type;
    line_ += '"';
  }
  void Finish() {
    line_ += "}\n";
    out_.Put(line_);
  }

  OutputStream& out_;
  View view_ = View::Files;
  std::string line_;  // reused, so its room is kept from line to line
};

}  // namespace

std::unique_ptr<ReportFormat> MakeJsonlFormat(const FormatContext& context) {
  return std::make_unique<JsonlFormat>(context);
}
