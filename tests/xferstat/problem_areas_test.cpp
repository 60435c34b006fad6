// Listings that could not be read show in every view and format, a run in
// which every listing failed says the host could not be read, and what the
// output names is the file the walk opened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fault_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/xferstat/xferstat_host.h"

namespace {

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The small host's area 3 names a listing that is not there and area 4 one
// that ends in a short record: every view and format names both.
TEST(ProblemAreas, AppearInEveryViewAndFormat) {
  for (const char* view : {"--top", "--dupes"}) {
    for (const char* format : {"text", "ansi", "json", "jsonl", "csv", "html"}) {
      MemoryFileSystem fs;
      AddSmallHost(fs);
      std::vector<std::string> args = {view, "-f", format, "-q", "C:\\BBS"};
      if (std::string(view) == "--top") args.insert(args.begin() + 1, "0");
      CapturedRun run = RunOnHost(fs, args);
      SCOPED_TRACE(std::string(view) + " -f " + format);
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_TRUE(Has(run.out, "MISSING.DIR")) << run.out;
      EXPECT_TRUE(Has(run.out, "SHORT.DIR")) << run.out;
    }
  }
}

// The records of json and jsonl, and csv's row, say which status each has.
TEST(ProblemAreas, CarryTheirStatus) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> pieces;
  } cases[] = {
      {{"--top", "0", "-f", "json"},
       {"\"problems\":[\n{\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"},\n"
        "{\"group\":0,\"number\":2,\"title\":\"Short\",\"listing\":\"C:\\\\SHORT\\\\SHORT.DIR\",\"status\":\"unreadable\"}\n],"}},
      {{"--dupes", "-f", "jsonl"},
       {"{\"type\":\"problem\",\"group\":1,\"number\":1,\"title\":\"Missing\",\"listing\":\"C:\\\\NONE\\\\MISSING.DIR\",\"status\":\"missing\"}\n"}},
      {{"--dupes", "-f", "csv"}, {"\r\n,1,1,Missing,C:\\NONE\\MISSING.DIR: missing,\r\n"}},
      {{"--top", "0", "-f", "csv"}, {"\r\n,C:\\SHORT\\SHORT.DIR: unreadable (Group #0 Area #2 Short),,,\r\n"}},
      {{"--top", "0", "-f", "text", "--width", "0"}, {"Listings that could not be read:\n", "listing C:\\NONE\\MISSING.DIR missing\n"}},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    AddSmallHost(fs);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-q", "C:\\BBS"});
    CapturedRun run = RunOnHost(fs, args);
    for (const std::string& piece : c.pieces) EXPECT_TRUE(Has(run.out, piece)) << c.args[0] << " " << c.args.back() << ":\n" << run.out;
  }
}

// With every listing gone, no view says "nothing uploaded": the exit is 2.
TEST(ProblemAreas, EveryListingFailedIsAFailure) {
  for (const char* view : {"--top", "--dupes", "--areas", "--user"}) {
    MemoryFileSystem fs;
    AddSmallHost(fs);
    FaultFileSystem faults(fs);
    faults.AddRule({FileOp::Open, ".DIR", 0, -1, 2});
    std::vector<std::string> args = {view, "-q", "-f", "json", "C:\\BBS"};
    if (std::string(view) == "--top") args.insert(args.begin() + 1, "5");
    if (std::string(view) == "--user") args.insert(args.begin() + 1, "JANE");
    CapturedRun run = RunOnHost(faults, args);
    EXPECT_EQ(run.exit_code, 2) << view << "\n" << run.out;
  }
}

// Out of descriptors is no missing listing: the area is unreadable.
TEST(ProblemAreas, LackOfResourcesIsUnreadableNotMissing) {
  MemoryFileSystem fs;
  AddSmallHost(fs);
  FaultFileSystem faults(fs);
  faults.AddRule({FileOp::Open, "GAMES.DIR", 0, -1, 24});  // EMFILE
  CapturedRun run = RunOnHost(faults, {"--areas", "-q", "-f", "jsonl", "C:\\BBS"});
  EXPECT_TRUE(Has(run.out, "\"listing\":\"C:\\\\GAMES\\\\GAMES.DIR\",\"status\":\"unreadable\"")) << run.out;
}

// A listing cut while it is read ends its loop where it now ends, and is
// not "ok": here the file is cut to one record right after its three were
// read, or between its open and its first read.
class CuttingFileSystem : public MemoryFileSystem {
 public:
  explicit CuttingFileSystem(bool before_the_read) : before_(before_the_read) {}
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override {
    const bool listing = OpenCount() >= 2;  // the listing's read, beside FBOARDS.DAT
    if (listing && before_) Cut();
    const int err = MemoryFileSystem::Read(handle, buffer, want, got);
    if (listing) Cut();
    return err;
  }

 private:
  void Cut() {
    if (cut_) return;
    cut_ = true;
    AddFile(kListing, FileBytes(kListing).substr(0, 147));
  }
  static constexpr const char* kListing = "C:\\BBS\\DATA\\UPLOADS.DIR";
  bool before_;
  bool cut_ = false;
};

TEST(ProblemAreas, AListingThatShrinksUnderTheReaderIsNotOk) {
  for (const auto& [before_the_read, entries] : {std::pair{false, "3"}, std::pair{true, "1"}}) {
    CuttingFileSystem fs(before_the_read);
    AddSmallHost(fs);
    CapturedRun run = RunOnHost(fs, {"--areas", "-q", "-f", "jsonl", "C:\\BBS"});
    EXPECT_TRUE(Has(run.out, std::string("\"title\":\"Uploads\",\"listing\":\"C:\\\\BBS\\\\DATA\\\\UPLOADS.DIR\",") +
                                 "\"status\":\"unreadable\",\"entries\":" + entries))
        << run.out;
  }
}

// A listing name cut at 79 characters names the file opened, without the
// ".DIR" the cut left off.
TEST(ProblemAreas, TheListingFieldIsTheNameOpened) {
  MemoryFileSystem fs;
  AddSmallHost(fs);
  const std::string dir = "C:\\" + std::string(69, 'D') + "\\";  // 73 characters
  const std::string opened = dir + "LONGNA";                   // of LONGNAME.DIR, 85
  fs.AddFile("C:\\BBS\\DATA\\FBOARDS.DAT", AreaListBytes({{"Long", "LONGNAME", dir, 0x00, 0}}));
  fs.AddFile(opened, ListingBytes({{"F.ZIP", "Phi", 1, "JANE"}}));
  CapturedRun run = RunOnHost(fs, {"--areas", "-q", "-f", "jsonl", "C:\\BBS"});
  std::string escaped;
  for (char c : opened) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_TRUE(Has(run.out, "\"listing\":\"" + escaped + "\",\"status\":\"ok\",\"entries\":1")) << run.out;
}

}  // namespace
