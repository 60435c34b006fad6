// STATUS.DAT as the host may leave it: any length, any bytes. Loads it
// from memory, then asks ResolveDataDir for USER.LST and FBOARDS.DAT with
// the data files absent and again with them present.

#include <cstdint>
#include <cstring>
#include <string>

#include "app/load_status.h"
#include "console/console.h"
#include "dos/dos_files.h"
#include "dos/dos_path.h"
#include "fuzz/fuzz_harness.h"
#include "fuzz/fuzz_inputs.h"
#include "host/status_record.h"

namespace {

bool Contains(const std::string& haystack, const char* needle) {
  return haystack.find(needle) != std::string::npos;
}

Text Cut79(const Text& text) { return CutText(text, kDosNameLimit); }

void CheckResolve(MemoryFileSystem& fs, const StatusRecord& status, const char* file_name) {
  Text dir = ResolveDataDir(status, file_name);
  FUZZ_CHECK(dir.size() <= 79);
  FUZZ_CHECK(FileMode == 2);
  Text data_path = DataPath(status);
  if (!CheckDataPath(status)) {
    FUZZ_CHECK(dir == Cut79(data_path));
    return;
  }
  // The test opens the plain concatenation, cut as every open is.
  bool present = fs.HasFile(Cut79(data_path + file_name));
  FUZZ_CHECK(dir == Cut79(present ? data_path : FallbackPath(status)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t control = data[0];
  std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* dir = kStatusDirs[(control & 3) % 3];
  bool missing = (control & kStatusMissing) != 0;

  MemoryFileSystem fs;
  std::string status_name = Cut79(std::string(dir) + "\\STATUS.DAT");
  if (!missing) fs.AddFile(status_name, file);
  BeginFuzzRun(fs);

  StatusRecord status;
  std::memset(status.bytes, 0xA5, sizeof status.bytes);
  bool loaded = false;
  try {
    LoadStatusFile(dir, status);
    loaded = true;
  } catch (const FuzzRunEnded& end) {
    FUZZ_CHECK(end.exit_code == kExitReportedFailure);
  }
  const std::string& console = ConsoleOutput();
  FUZZ_CHECK(fs.OpenCount() == 0);
  if (missing) {
    FUZZ_CHECK(!loaded && Contains(console, "Unable to access STATUS.DAT!"));
  } else if (file.size() < kStatusRecordBytes) {
    FUZZ_CHECK(!loaded && Contains(console, "Unable to read STATUS.DAT!"));
    FUZZ_CHECK(!Contains(console, "Unable to close"));
  } else {
    FUZZ_CHECK(loaded && console.empty());
    FUZZ_CHECK(std::memcmp(status.bytes, file.data(), kStatusRecordBytes) == 0);
  }
  FUZZ_CHECK(missing || fs.FileBytes(status_name) == file);

  if (loaded) {
    // Every field stays inside the record, whatever its length byte says.
    FUZZ_CHECK(BasePath(status).size() <= 255);
    FUZZ_CHECK(FallbackPath(status).size() <= 255);
    FUZZ_CHECK(DataPath(status).size() <= 255);
    CheckResolve(fs, status, "USER.LST");
    CheckResolve(fs, status, "FBOARDS.DAT");
    fs.AddFile(Cut79(DataPath(status) + "USER.LST"), "");
    fs.AddFile(Cut79(DataPath(status) + "FBOARDS.DAT"), "");
    CheckResolve(fs, status, "USER.LST");
    CheckResolve(fs, status, "FBOARDS.DAT");
    FUZZ_CHECK(fs.OpenCount() == 0);
  }
  EndFuzzRun();
  return 0;
}
