// A live host: while xferby walks a large BBS, a writer thread in the test
// appends records to FBOARDS.DAT and to listings and rewrites records in
// place, as the host's nodes do. The run must end normally, list every
// matching entry that was there from the start, and leave every host file
// exactly as the writer made it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tree_snapshot.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

constexpr int kAreaCount = 200;
constexpr int kEntriesPerArea = 2000;
constexpr int kTargetEvery = 50;          // every 50th entry is John Doe's
constexpr int kMaxAppendedAreas = 40;     // so the walk always reaches the end
const std::string kAreasFile = "c/bbs/data/fboards.dat";

std::string Format(const char* pattern, int a, int b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

std::string ListingFile(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "c/files/" + lower + ".dir";
}

// The host's files as the writer knows them: every change it makes to a
// file it also makes here, so the tree after the run can be compared.
struct LiveHost {
  std::string root = MakeTempDir();
  std::map<std::string, std::string> files;   // path under root -> bytes
  std::map<std::string, int64_t> targets;     // John Doe's original entries -> bytes
  std::set<std::string> appended_targets;     // John Doe's entries added during the run

  ~LiveHost() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string Path(const std::string& relative) const { return root + "/" + relative; }

  void Build() {
    files["c/bbs/status.dat"] = StatusRecordBytes({"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0});
    files["run/.keep"] = "";
    std::vector<AreaFixture> areas;
    for (int a = 0; a < kAreaCount; ++a) {
      std::string name = Format("A%03d", a);
      areas.push_back({Format("Area %03d", a), name, "C:\\FILES\\", 0, static_cast<uint8_t>((a % 4) << 1)});
      std::string listing;
      listing.reserve(static_cast<size_t>(kEntriesPerArea) * kDirEntrySize);
      for (int e = 0; e < kEntriesPerArea; ++e) {
        bool target = e % kTargetEvery == 7;
        std::string file_name = Format(target ? "T%03d%04d.ZIP" : "F%03d%04d.ZIP", a, e);
        uint16_t blocks = static_cast<uint16_t>(e % 100 + 1);
        listing += DirEntryBytes({file_name, Format("Original description %d of %d", e, a), blocks,
                                  target ? "JOHN DOE" : "SOMEONE ELSE"});
        if (target) targets[file_name] = blocks * 128;
      }
      files[ListingFile(name)] = std::move(listing);
    }
    files[kAreasFile] = AreaListBytes(areas);
    for (const auto& [path, bytes] : files) ASSERT_TRUE(WriteHostFile(Path(path), bytes)) << path;
  }
};

// The writer: appends and rewrites whole records with one system call each,
// the way a node writes them, until told to stop.
class HostWriter {
 public:
  explicit HostWriter(LiveHost& host) : host_(host) {}

  void Start() { thread_ = std::thread([this] { Loop(); }); }
  void Stop() {
    stop_ = true;
    thread_.join();
  }
  int operations() const { return operations_; }
  int operations_before_end() const { return operations_before_end_; }
  void MarkRunEnded() { operations_before_end_ = operations_.load(); }
  bool failed() const { return failed_; }

 private:
  bool ReportCreated() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(host_.Path("run"), ec))
      if (entry.path().filename().string().starts_with("XFERBY.TXT")) return true;
    return false;
  }

  void Loop() {
    // Wait until xferby has created its report (under the name of its own
    // it has until the end): the walk has begun.
    while (!stop_ && !ReportCreated())
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::mt19937 random(7);
    while (!stop_ && !failed_) {
      int choice = static_cast<int>(random() % 10);
      if (choice < 5) RewriteDescription(random);
      else if (choice < 8) AppendEntry(random);
      else if (choice < 9) RewriteTitle(random);
      else AppendArea();
      ++operations_;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }

  // Writes `bytes` at `offset` of the file (or at its end when offset < 0)
  // and makes the same change in the model.
  void Put(const std::string& file, int64_t offset, const std::string& bytes) {
    int fd = ::open(host_.Path(file).c_str(), O_WRONLY | (offset < 0 ? O_APPEND : 0));
    ssize_t n = fd < 0 ? -1
                : offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                             : ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (fd >= 0) ::close(fd);
    if (n != static_cast<ssize_t>(bytes.size())) {
      failed_ = true;
      return;
    }
    std::string& model = host_.files[file];
    if (offset < 0) model += bytes;
    else model.replace(static_cast<size_t>(offset), bytes.size(), bytes);
  }

  std::string RandomListing(std::mt19937& random) {
    int areas = kAreaCount + appended_areas_;
    int a = static_cast<int>(random() % static_cast<unsigned>(areas));
    return a < kAreaCount ? ListingFile(Format("A%03d", a)) : ListingFile(Format("X%03d", a - kAreaCount));
  }

  // A new description for an entry of an original listing; its name,
  // size and uploader stay, so a torn read still shows the same entry.
  void RewriteDescription(std::mt19937& random) {
    std::string file = ListingFile(Format("A%03d", static_cast<int>(random() % kAreaCount)));
    int64_t entry = random() % kEntriesPerArea;
    std::string field(82, '\0');
    PutTextField(field, 0, 81, Format("Rewritten by node %d, pass %d", static_cast<int>(random() % 9), ++passes_));
    Put(file, entry * static_cast<int64_t>(kDirEntrySize) + 13, field);
  }

  void AppendEntry(std::mt19937& random) {
    std::string name = Format("N%07d.ZIP", ++appended_entries_);
    Put(RandomListing(random), -1, DirEntryBytes({name, "Arrived during the run", 1, "JOHN DOE"}));
    host_.appended_targets.insert(name);
  }

  void RewriteTitle(std::mt19937& random) {
    int64_t area = random() % kAreaCount;
    std::string field(40, '\0');
    PutTextField(field, 0, 39, Format("Area %03d renamed %d", static_cast<int>(area), ++passes_));
    Put(kAreasFile, area * static_cast<int64_t>(kAreaRecordSize), field);
  }

  // A new area: its listing is written first, then its record is appended.
  void AppendArea() {
    if (appended_areas_ == kMaxAppendedAreas) return;
    std::string name = Format("X%03d", appended_areas_);
    std::string entry = Format("X%07d.ZIP", appended_areas_);
    std::string listing = DirEntryBytes({entry, "In a new area", 2, "JOHN DOE"});
    if (!WriteHostFile(host_.Path(ListingFile(name)), listing)) {
      failed_ = true;
      return;
    }
    host_.files[ListingFile(name)] = listing;
    host_.appended_targets.insert(entry);
    ++appended_areas_;
    Put(kAreasFile, -1, AreaRecordBytes({"New area", name, "C:\\FILES\\", 0, 0}));
  }

  LiveHost& host_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> failed_{false};
  std::atomic<int> operations_{0};
  int operations_before_end_ = 0;
  int appended_entries_ = 0;
  int appended_areas_ = 0;
  int passes_ = 0;
};

struct ReportEntry {
  std::string name;
  int64_t bytes;
};

std::vector<ReportEntry> EntryLines(const std::string& report) {
  static const std::regex line("\x1b\\[1;33m([^\x1b]*)\x1b\\[0;31m:\x1b\\[32m *([0-9]+)\x1b\\[31m:");
  std::vector<ReportEntry> entries;
  for (auto it = std::sregex_iterator(report.begin(), report.end(), line); it != std::sregex_iterator(); ++it)
    entries.push_back({(*it)[1].str(), std::stoll((*it)[2].str())});
  return entries;
}

// The totals block's two numbers, or -1 when the report has none.
std::pair<int64_t, int64_t> Totals(const std::string& report) {
  static const std::regex totals(
      "\x1b\\[32mTotal  Statistics\x1b\\[0m\r\n\x1b\\[32m-{17}\x1b\\[0m\r\n"
      "\x1b\\[1;33mFiles\x1b\\[0;31m: \x1b\\[32m *([0-9]+)\x1b\\[0m\r\n"
      "\x1b\\[1;33mBytes\x1b\\[0;31m: \x1b\\[32m *([0-9]+)\x1b\\[0m\r\n\r\n$");
  std::smatch m;
  if (!std::regex_search(report, m, totals)) return {-1, -1};
  return {std::stoll(m[1].str()), std::stoll(m[2].str())};
}

// Run as built (read-ahead once a read finds the disk cold, which a warm
// test host never is) and with read-ahead on from the start, so the
// threads warm each listing while the writer changes it.
class LiveHostTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LiveHostTest, ReportRunsWhileNodesAppendAndRewriteRecords) {
  LiveHost host;
  host.Build();
  HostWriter writer(host);
  writer.Start();

  ProcessOptions options;
  options.args = {"C:\\BBS"};
  options.env = {{"XFERBY_DRIVE_C", host.root + "/c"}, {"XFERBY_NO_DELAY", "1"}, {"XFERBY_READ_AHEAD", GetParam()}};
  options.cwd = host.Path("run");
  options.input = "H\nJOHN DOE\n";
  options.timeout_ms = 120000;
  ProcessResult r = RunProcess(XferbyBinary(), options);
  writer.MarkRunEnded();
  writer.Stop();

  ASSERT_FALSE(writer.failed());
  EXPECT_GT(writer.operations_before_end(), 0) << "the writer never ran beside the report";
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // Every original entry of John Doe's once, with its size; anything else
  // listed is an entry the writer added for him, whole and once.
  std::string report = ReadHostFile(host.Path("run/XFERBY.TXT"));
  std::map<std::string, int> seen;
  int64_t bytes = 0;
  for (const ReportEntry& e : EntryLines(report)) {
    ++seen[e.name];
    bytes += e.bytes;
    auto original = host.targets.find(e.name);
    if (original != host.targets.end())
      EXPECT_EQ(e.bytes, original->second) << e.name;
    else
      EXPECT_TRUE(host.appended_targets.count(e.name)) << "not an entry of John Doe's: " << e.name;
  }
  for (const auto& [name, size] : host.targets) EXPECT_EQ(seen[name], 1) << name;
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
  int64_t files = 0;
  for (const auto& [name, count] : seen) files += count;
  EXPECT_EQ(Totals(report), std::make_pair(files, bytes));

  // The host's files are exactly as the writer left them; the report is
  // the only file the run added.
  tree_snapshot::Snapshot expected;
  for (const auto& [path, content] : host.files)
    expected[path] = "file:" + std::to_string(content.size()) + ":" + std::to_string(tree_snapshot::HashBytes(content));
  tree_snapshot::Snapshot actual = tree_snapshot::TakeSnapshot(host.root);
  for (auto it = actual.begin(); it != actual.end();) {
    if (it->second == "dir" || it->first == "run/XFERBY.TXT") it = actual.erase(it);
    else ++it;
  }
  EXPECT_EQ(tree_snapshot::Differences(expected, actual), std::vector<std::string>{});
  std::printf("writer: %d operations while the report ran, %zu of John Doe's entries added, %zu listed\n",
              writer.operations_before_end(), host.appended_targets.size(),
              static_cast<size_t>(files) - host.targets.size());
}

INSTANTIATE_TEST_SUITE_P(ReadAhead, LiveHostTest, ::testing::Values("auto", "on"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
