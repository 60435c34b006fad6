// A whole report over a fuzzed FBOARDS.DAT and fuzzed listings, all in
// memory: every area's listing name resolves to one of the input's
// listings, in the order the walk first opens them, or to a missing file.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/upload_report.h"
#include "console/console.h"
#include "dos/file_system.h"
#include "fuzz/fuzz_harness.h"
#include "fuzz/fuzz_inputs.h"
#include "tests/support/forwarding_file_system.h"
#include "host/status_record.h"
#include "tools/fixture_writer.h"

namespace {

const std::string kReportName = "XFERBY.TXT";

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Hands out the input's listings to the .DIR names the walk opens, and
// checks that nothing of the host's is ever opened for writing and nothing
// but the report is ever created or written.
class HostFiles : public ForwardingFileSystem {
 public:
  HostFiles(MemoryFileSystem& inner, const std::vector<std::string>& listings)
      : ForwardingFileSystem(inner), inner_(inner), listings_(listings) {}

  // The host's files and the bytes each had before the run.
  std::map<std::string, std::string> host_files;

  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    FUZZ_CHECK(access == FileAccess::Read);
    if (!inner_.HasFile(dos_name) && EndsWith(Upper(dos_name), ".DIR") && next_ < listings_.size()) {
      inner_.AddFile(dos_name, listings_[next_]);
      host_files[Upper(dos_name)] = listings_[next_++];
    }
    return inner_.Open(dos_name, access, handle);
  }
  int Create(const std::string& dos_name, int* handle) override {
    FUZZ_CHECK(dos_name == kReportName);
    int err = inner_.Create(dos_name, handle);
    report_handle_ = *handle;
    return err;
  }
  int Write(int handle, const uint8_t* data, size_t size) override {
    FUZZ_CHECK(handle == report_handle_);
    return inner_.Write(handle, data, size);
  }

 private:
  MemoryFileSystem& inner_;
  const std::vector<std::string>& listings_;
  size_t next_ = 0;
  int report_handle_ = -1;
};

StatusRecord MakeStatus(bool check_data_path) {
  StatusFixture fixture;
  fixture.base_path = "C:\\BBS\\";
  fixture.fallback_path = "C:\\BBS\\ALT\\";
  fixture.data_path = "C:\\BBS\\DATA\\";
  fixture.check_data_path = check_data_path ? 1 : 0;
  std::string bytes = StatusRecordBytes(fixture);
  StatusRecord status;
  bytes.copy(reinterpret_cast<char*>(status.bytes), sizeof status.bytes);
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AreaWalkPieces input;
  if (!ReadAreaWalkInput(data, size, &input)) return 0;
  uint8_t control = input.control;
  const std::string& uploader = input.uploader;
  const std::string& area_list = input.area_list;
  const std::vector<std::string>& listings = input.listings;

  StatusRecord status = MakeStatus((control & kWalkCheckDataPath) != 0);
  bool area_list_missing = (control & kWalkAreaListMissing) != 0;
  MemoryFileSystem memory;
  HostFiles fs(memory, listings);
  const std::string area_list_name = "C:\\BBS\\DATA\\FBOARDS.DAT";
  if (!area_list_missing) {
    memory.AddFile(area_list_name, area_list);
    fs.host_files[area_list_name] = area_list;
  }
  BeginFuzzRun(memory);
  SetFileSystem(&fs);

  bool returned = false;
  try {
    BuildUploadReport(uploader, status);
    returned = true;
  } catch (const FuzzRunEnded& end) {
    FUZZ_CHECK(end.exit_code == kExitReportedFailure);
  }
  const std::string& console = ConsoleOutput();
  std::string report = memory.FileBytes(kReportName);

  // The host's files are as they were.
  for (const auto& [name, bytes] : fs.host_files) FUZZ_CHECK(memory.FileBytes(name) == bytes);

  if (area_list_missing) {
    FUZZ_CHECK(!returned && Contains(console, "Unable to access FBOARDS.DAT!"));
    FUZZ_CHECK(!memory.HasFile(kReportName));
  } else if (returned) {
    // Only a whole number of area records and of listing records lets the
    // walk reach the totals.
    FUZZ_CHECK(area_list.size() % 132 == 0);
    FUZZ_CHECK(memory.OpenCount() == 0);
    FUZZ_CHECK(Contains(report, "\x1b[32mTotal  Statistics\x1b[0m\r\n"));
    FUZZ_CHECK(EndsWith(report, "\x1b[0m\r\n\r\n"));
    if (area_list.empty()) FUZZ_CHECK(!Contains(console, "Searching: "));
  } else {
    FUZZ_CHECK(Contains(console, "Unable to read "));
    // No totals block: the report stops after the last section written.
    FUZZ_CHECK(!EndsWith(report, "\x1b[0m\r\n\r\n"));
  }
  EndFuzzRun();
  return 0;
}
