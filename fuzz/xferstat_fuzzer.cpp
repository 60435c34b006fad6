// xferstat over a fuzzed host in memory, in every view and every format:
// each output is read back (json, jsonl, csv) or checked for its escaping
// (text, html, ansi), and the formats agree on the totals.
//
// The input is the area walk's (fuzz_inputs.h); the control byte also
// chooses the view (bits 2-3), --include-skipped (bit 4), and whether the
// text of the first piece is an uploader name (bit 5) or a pattern (bit 6).

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/file_system.h"
#include "fuzz/fuzz_harness.h"
#include "fuzz/fuzz_inputs.h"
#include "tests/support/forwarding_file_system.h"
#include "tests/xferstat/csv_reader.h"
#include "text/text_helpers.h"
#include "tools/fixture_writer.h"
#include "xferstat/argument_text.h"
#include "tests/support/html_check.h"
#include "xferstat/options.h"
#include "xferstat/output_stream.h"
#include "xferstat/run.h"

namespace {

constexpr uint8_t kIncludeSkipped = 0x10;
constexpr uint8_t kNameIsUser = 0x20;
constexpr uint8_t kNameIsPattern = 0x40;

bool IsDirName(const std::string& name) {
  return name.size() >= 4 && (name.substr(name.size() - 4) == ".DIR" || name.substr(name.size() - 4) == ".dir");
}

// Gives each new .DIR name the walk opens the next of the input's
// listings; nothing may be opened but for reading, nor created.
class Listings : public ForwardingFileSystem {
 public:
  Listings(MemoryFileSystem& inner, const std::vector<std::string>& listings)
      : ForwardingFileSystem(inner), inner_(inner), listings_(listings) {}
  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    FUZZ_CHECK(access == FileAccess::Read);
    if (!inner_.HasFile(dos_name) && IsDirName(dos_name) && next_ < listings_.size())
      inner_.AddFile(dos_name, listings_[next_++]);
    return inner_.Open(dos_name, access, handle);
  }
  int Create(const std::string&, int*) override {
    FUZZ_CHECK(false);
    return EPERM;
  }
  int Publish(int) override {
    FUZZ_CHECK(false);
    return EPERM;
  }
  int Write(int, const uint8_t*, size_t) override {
    FUZZ_CHECK(false);
    return EPERM;
  }

 private:
  MemoryFileSystem& inner_;
  const std::vector<std::string>& listings_;
  size_t next_ = 0;
};

struct Outcome {
  int exit_code = -1;
  std::string out;
};

Outcome RunFormat(const Options& base, const char* format, bool check_data_path, const std::string& area_list,
                  bool area_list_missing, const std::vector<std::string>& listings) {
  MemoryFileSystem memory;
  StatusFixture status;
  status.base_path = "C:\\BBS\\";
  status.fallback_path = "C:\\BBS\\ALT\\";
  status.data_path = "C:\\BBS\\DATA\\";
  status.check_data_path = check_data_path ? 1 : 0;
  memory.AddFile("C:\\BBS\\STATUS.DAT", StatusRecordBytes(status));
  if (!area_list_missing) memory.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT", area_list);
  Listings fs(memory, listings);
  BeginFuzzRun(memory);
  SetFileSystem(&fs);
  Options options = base;
  options.format = format;
  Outcome outcome;
  OutputStream out(AppendToString, &outcome.out);
  // The run's own failure lines (a missing FBOARDS.DAT) would fill the
  // log; standard error is /dev/null meanwhile.
  int saved_stderr = ::dup(STDERR_FILENO);
  int null_fd = ::open("/dev/null", O_WRONLY);
  ::dup2(null_fd, STDERR_FILENO);
  outcome.exit_code = RunXferstat(options, &out);
  ::dup2(saved_stderr, STDERR_FILENO);
  ::close(null_fd);
  ::close(saved_stderr);
  out.Flush();
  FUZZ_CHECK(memory.OpenCount() == 0);
  EndFuzzRun();
  return outcome;
}

// UTF-8 that a parser takes: well formed, and no control byte but line ends.
bool CleanUtf8(const std::string& s, bool allow_cr) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\n' && !(allow_cr && c == '\r')) return false;
      if (c == 0x7F) return false;
      ++i;
      continue;
    }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

int64_t JsonlTotal(const std::string& out) {
  int64_t total = -1;
  size_t start = 0;
  std::string last_type;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    FUZZ_CHECK(end != std::string::npos);
    nlohmann::json line = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
    FUZZ_CHECK(!line.is_discarded() && line.contains("type"));
    last_type = line["type"].get<std::string>();
    if (last_type == "summary") total = line["total_files"].get<int64_t>();
    start = end + 1;
  }
  FUZZ_CHECK(last_type == "summary");
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AreaWalkPieces input;
  if (!ReadAreaWalkInput(data, size, &input)) return 0;
  const uint8_t control = input.control;
  const std::string& name = input.uploader;
  const std::vector<std::string>& listings = input.listings;

  Options options;
  options.data_dir = "C:\\BBS";
  options.quiet = true;
  options.colour = ColourChoice::Never;
  options.include_skipped = (control & kIncludeSkipped) != 0;
  options.view = static_cast<View>((control >> 2) & 3);
  if (options.view == View::Top) options.top_count = name.size() % 4;
  // A name code page 437 cannot hold is a usage error, tested elsewhere;
  // here it would only fill the log with its message.
  Text cp437;
  const bool name_usable = Utf8ToCp437(name, &cp437);
  if ((control & kNameIsUser) != 0 && name_usable) options.users.push_back(name);
  if ((control & kNameIsPattern) != 0 && name_usable) options.matches.push_back(name);

  const bool check = (control & kWalkCheckDataPath) != 0;
  const bool missing = (control & kWalkAreaListMissing) != 0;
  Outcome json = RunFormat(options, "json", check, input.area_list, missing, listings);
  FUZZ_CHECK(json.exit_code >= 0 && json.exit_code <= 2);
  if (json.exit_code == 2) {
    // A name code page 437 cannot hold, or no FBOARDS.DAT: nothing written.
    // Listings to be read of which none could be read to its end: the
    // whole document, which names them.
    if (!json.out.empty()) {
      nlohmann::json failed = nlohmann::json::parse(json.out, nullptr, false);
      FUZZ_CHECK(!failed.is_discarded() && failed["version"] == 1);
    }
    return 0;
  }
  nlohmann::json doc = nlohmann::json::parse(json.out, nullptr, false);
  FUZZ_CHECK(!doc.is_discarded() && doc["version"] == 1);
  const int64_t total = doc["total_files"].get<int64_t>();
  FUZZ_CHECK((total > 0) == (json.exit_code == 0));

  Outcome jsonl = RunFormat(options, "jsonl", check, input.area_list, missing, listings);
  FUZZ_CHECK(jsonl.exit_code == json.exit_code && JsonlTotal(jsonl.out) == total);

  Outcome csv = RunFormat(options, "csv", check, input.area_list, missing, listings);
  std::vector<std::vector<std::string>> rows;
  FUZZ_CHECK(ReadCsv(csv.out, &rows) && !rows.empty() && CleanUtf8(csv.out, true));
  for (const auto& row : rows) FUZZ_CHECK(row.size() == rows[0].size());
  if (options.view == View::Files) {
    int64_t file_rows = 0;
    for (size_t i = 1; i < rows.size(); ++i) file_rows += rows[i][4].empty() ? 0 : 1;
    FUZZ_CHECK(file_rows == total);
  }

  Outcome text = RunFormat(options, "text", check, input.area_list, missing, listings);
  FUZZ_CHECK(CleanUtf8(text.out, false));
  // --dupes with no name met twice says so in place of the totals.
  if (options.view == View::Dupes && total == 0)
    FUZZ_CHECK(text.out.find("No file name occurs more than once.") != std::string::npos);
  else
    FUZZ_CHECK(text.out.find("Total: " + std::to_string(total) + (total == 1 ? " file," : " files,")) !=
               std::string::npos);

  Outcome html = RunFormat(options, "html", check, input.area_list, missing, listings);
  FUZZ_CHECK(CleanUtf8(html.out, false));
  // Every '<' opens an element the writer makes, with only its attributes,
  // and every '&' begins a reference: no host text went out unescaped.
  std::string why;
  if (!HtmlPageIsClean(html.out, &why)) std::fprintf(stderr, "html: %s\n", why.c_str());
  FUZZ_CHECK(why.empty());

  // The bulletin screen keeps host bytes as stored, as the report does;
  // it ends with its totals block, or the line that says no name is met twice.
  Outcome ansi = RunFormat(options, "ansi", check, input.area_list, missing, listings);
  const std::string files_line = "Files\x1b[0;31m: \x1b[32m" + PadText(std::to_string(total), 10, true) + "\x1b[0m\r\n";
  if (options.view == View::Dupes && total == 0)
    FUZZ_CHECK(ansi.out.find("No file name occurs more than once.") != std::string::npos);
  else
    FUZZ_CHECK(ansi.out.find(files_line) != std::string::npos);
  FUZZ_CHECK(ansi.out.size() >= 4 && ansi.out.compare(ansi.out.size() - 4, 4, "\r\n\r\n") == 0);
  return 0;
}
