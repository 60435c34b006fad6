// jsonl: one JSON object per line, each with its "type"; the last line is
// the summary. Every line is written as soon as its event arrives.

#include <cstring>

#include "xferstat/formats.h"
#include "xferstat/json_text.h"

namespace {

class JsonlFormat : public ReportFormat {
 public:
  explicit JsonlFormat(const FormatContext& context) : out_(*context.out) {}

  void Begin(const Query& query) override { view_ = query.view; }

  // The area's part of its file lines, made once per area.
  void AreaBegun(const AreaRef& area) override {
    Start("file");
    AppendJsonAreaFields(line_, area);
    file_prefix_ = line_;
  }

  // The hot path of a listing of a million entries: written straight into
  // a buffer with room for the longest line.
  void EntryFields(const AreaRef&, const FileFields& file) override {
    size_t room = file_prefix_.size() + 64 + JsonHostStringRoom(file.name.size()) +
                  JsonHostStringRoom(file.description.size()) + JsonHostStringRoom(file.uploader.size());
    char* p = out_.Reserve(room);
    p = Put(p, file_prefix_);
    p = Put(p, ",\"name\":");
    p = PutJsonHostString(p, file.name, file.record_end);
    p = Put(p, ",\"bytes\":");
    p = PutJsonNumber(p, file.bytes);
    p = Put(p, ",\"description\":");
    p = PutJsonHostString(p, file.description, file.record_end);
    p = Put(p, ",\"uploader\":");
    p = PutJsonHostString(p, file.uploader, file.record_end);
    p = Put(p, "}\n");
    out_.Commit(p);
  }

  void AreaEnded(const AreaRef& area, AreaStatus status, const AreaTotals&) override {
    if (status != AreaStatus::Ok) ProblemArea(area, status);
  }

  void ProblemArea(const AreaRef& area, AreaStatus status) override {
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
  static char* Put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
  }
  void Finish() {
    line_ += "}\n";
    out_.Put(line_);
  }

  OutputStream& out_;
  View view_ = View::Files;
  std::string line_;  // reused, so its room is kept from line to line
  std::string file_prefix_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeJsonlFormat(const FormatContext& context) {
  return std::make_unique<JsonlFormat>(context);
}
