// One area listing as the host may leave it: any length, any length bytes.
// ScanAreaListing reads it into a report in memory; WrapDescription is
// also run alone with the input's width and indent.

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/area_listing.h"
#include "app/report_output.h"
#include "console/console.h"
#include "dos/dos_files.h"
#include "dos/share_mode.h"
#include "fuzz/fuzz_harness.h"
#include "fuzz/fuzz_inputs.h"
#include "report/description_wrap.h"
#include "report/listing_short_name.h"
#include "text/text_helpers.h"

namespace {

constexpr size_t kEntry = 147;
const std::string kCyan = "\x1b[1;36m";
const std::string kReset = "\x1b[0m";
const std::string kCrLf = "\r\n";

struct Reader {
  const std::string& data;
  size_t at = 0;
  uint8_t Byte() { return at < data.size() ? static_cast<uint8_t>(data[at++]) : 0; }
  int16_t Word() {
    uint16_t low = Byte();
    return static_cast<int16_t>(low | static_cast<uint16_t>(Byte()) << 8);
  }
  std::string Text() {
    size_t length = Byte();
    std::string out = data.substr(std::min(at, data.size()), length);
    at += out.size();
    return out;
  }
  std::string Rest() { return data.substr(std::min(at, data.size())); }
};

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The uploader field of one whole record, its length byte held to the
// field's room, upper-cased.
std::string UploaderOf(const std::string& record) {
  size_t length = std::min<size_t>(static_cast<uint8_t>(record[97]), 49);
  std::string out = record.substr(98, length);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string ReportBytes(MemoryFileSystem& fs, TextFile& report) {
  FUZZ_CHECK(FlushTextFile(report) == 0);
  FUZZ_CHECK(CloseTextFile(report) == 0);
  return fs.FileBytes("XFERBY.TXT");
}

// The cleaning as the steps read: cut to 78, trim both ends, then drop the
// first blank of every pair of blanks.
std::string CleanedByTheSteps(const std::string& description) {
  std::string d = TrimLeft(TrimRight(CutText(description, 78)));
  for (size_t pair = d.find("  "); pair != std::string::npos; pair = d.find("  ")) d.erase(pair, 1);
  return d;
}

// The description written alone: one line when the cleaned text fits the
// width, otherwise split once, at the last blank within the width (or, with
// none there, at the width), the rest whole on the continuation line.
void CheckWrap(MemoryFileSystem& fs, const std::string& description, int16_t width, int16_t indent) {
  TextFile report;
  FUZZ_CHECK(CreateTextFile(report, "XFERBY.TXT") == 0);
  WrapDescription(report, description, width, indent);
  std::string out = ReportBytes(fs, report);

  std::string d = CleanDescription(description);
  FUZZ_CHECK(d == CleanedByTheSteps(description));
  size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  if (d.size() <= w) {
    FUZZ_CHECK(out == kCyan + d + kReset + kCrLf);
    return;
  }
  size_t blank = w == 0 ? std::string::npos : d.rfind(' ', w - 1);
  std::string first = blank == std::string::npos ? d.substr(0, w) : d.substr(0, blank);
  std::string rest = blank == std::string::npos ? d.substr(w) : d.substr(blank + 1);
  if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  std::string blanks(indent > 0 ? static_cast<size_t>(indent) : 0, ' ');
  FUZZ_CHECK(out == kCyan + first + kReset + kCrLf + blanks + "\x1b[0;31m:" + kCyan + rest + kReset + kCrLf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  Reader in{input};
  uint8_t control = in.Byte();
  int16_t width = in.Word();
  int16_t indent = in.Word();
  std::string uploader = in.Text();
  std::string heading = in.Text();
  std::string description = in.Text();
  std::string listing = in.Rest();

  std::string path = kListingPaths[(control & kListingLongPath) ? 1 : 0];
  std::string opened = path.substr(0, 79);
  std::string short_name = ListingShortName(opened);
  bool missing = (control & kListingMissing) != 0;

  MemoryFileSystem fs;
  if (!missing) fs.AddFile(opened, listing);
  BeginFuzzRun(fs);

  TextFile report;
  FUZZ_CHECK(CreateTextFile(report, "XFERBY.TXT") == 0);
  int64_t bytes = 7;
  int64_t files = 3;
  bool returned = false;
  try {
    ScanAreaListing(path, uploader, heading, report, bytes, files);
    returned = true;
  } catch (const FuzzRunEnded& end) {
    FUZZ_CHECK(end.exit_code == kExitReportedFailure);
  }
  const std::string& console = ConsoleOutput();
  std::string out = ReportBytes(fs, report);
  FUZZ_CHECK(fs.OpenCount() == 0);
  FUZZ_CHECK(missing || fs.FileBytes(opened) == listing);

  if (missing) {
    FUZZ_CHECK(returned && bytes == 7 && files == 3);
    FUZZ_CHECK(out == "\r\n\r\n\x1b[1;5;31mUnable to access " + short_name + "!\x1b[0m\r\n");
    FUZZ_CHECK(FileMode == 0x40);
  } else {
    // Every whole record is read; a part record at the end is a read error.
    std::string name = uploader.substr(0, 36);
    int64_t want_files = 3;
    int64_t want_bytes = 7;
    for (size_t at = 0; at + kEntry <= listing.size(); at += kEntry) {
      std::string record = listing.substr(at, kEntry);
      if (UploaderOf(record) != name) continue;
      ++want_files;
      want_bytes += (static_cast<uint8_t>(record[95]) | static_cast<uint8_t>(record[96]) << 8) * 128;
    }
    FUZZ_CHECK(files == want_files && bytes == want_bytes);
    FUZZ_CHECK(returned == (listing.size() % kEntry == 0));
    if (!returned) FUZZ_CHECK(Contains(console, "Unable to read " + short_name + "!"));
    if (returned) FUZZ_CHECK(FileMode == 2 && console.empty());
    FUZZ_CHECK(out.empty() == (files == 3));
    FUZZ_CHECK(out.empty() || out.substr(out.size() - 2) == kCrLf);
  }

  CheckWrap(fs, description, width, indent);
  EndFuzzRun();
  return 0;
}
