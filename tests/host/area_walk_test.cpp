// The one walk over FBOARDS.DAT and the listings: what its observer is
// told, in order, for each kind of area and each failure, and that the
// walk goes on wherever the observer lets it.

#include "host/area_walk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dos/share_mode.h"
#include "host/dir_entry.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tools/fixture_writer.h"

namespace {

const std::string kAreaList = "C:\\BBS\\DATA\\FBOARDS.DAT";

// Writes down every event as a line.
class EventLog : public AreaWalkObserver {
 public:
  // One string for each event, in the order the walk told them, so a single comparison checks both
  // content and order.
  std::vector<std::string> lines;
  // Answers for AreaBegun. By default it accepts each area; a test puts another function here to
  // decline some.
  std::function<bool(const WalkedArea&)> reads = [](const WalkedArea&) { return true; };

  void AreaListNotOpened(const RecordFile& areas, int) override { lines.push_back("not opened " + areas.name); }
  void WalkBegun(RecordFile&) override { lines.push_back("begun"); }
  bool AreaBegun(const WalkedArea& a) override {
    lines.push_back("area " + std::to_string(a.index) + ": group " + std::to_string(a.group) + " #" +
                    std::to_string(a.number) + " " + a.listing);
    // The answer decides whether the walk opens this area's listing. After false, the area line is
    // followed directly by the next area, with no read or close line between them.
    return reads(a);
  }
  void ListingNotOpened(const WalkedArea&, const RecordFile& listing, int) override {
    lines.push_back("not opened " + listing.name);
  }
  void ListingRecords(const WalkedArea&, const uint8_t* first, size_t count) override {
    // Records arrive as a block of `count` entries, kDirEntryBytes apart, and the + 1 steps over
    // the byte before the name's first letter. Letters are gathered until ListingRead, so the log
    // comes out the same however the walk splits a listing into blocks.
    for (size_t i = 0; i < count; ++i) names += std::string(reinterpret_cast<const char*>(first + i * kDirEntryBytes + kFileNameOffset + 1), 1);
  }
  void ListingRead(const WalkedArea&, RecordFile& listing, RecordLoopEnd end, int) override {
    // Reports the letters gathered so far, then whether the handle is still open. ONE.DIR gives
    // "read AB, open", which proves that the observer hears of the end of reading before the
    // listing is closed.
    lines.push_back(std::string(end == RecordLoopEnd::End ? "read " : "read failed after ") + names +
                    (listing.handle >= 0 ? ", open" : ", closed"));
    // Without this the letters of one listing would run into the next: FOUR.DIR would be logged as
    // "read ABDE".
    names.clear();
  }
  void ListingClosed(const WalkedArea&, const RecordFile&, int close_error) override {
    lines.push_back("closed " + std::to_string(close_error));
  }
  void AreaListRead(RecordFile&, RecordLoopEnd end, int) override {
    lines.push_back(end == RecordLoopEnd::End ? "area list read" : "area list read failed");
  }
  void AreaListClosed(const RecordFile&, int close_error) override {
    lines.push_back("area list closed " + std::to_string(close_error));
  }

 private:
  std::string names;  // the first letter of each record's file name
};

// Points the program at a file system in memory and a status record whose data directory is
// C:\BBS\DATA\, where kAreaList lies. The active file system is global, so SetUp installs it and
// TearDown takes it away again.
class AreaWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFileSystem(&faults);
    // The closing 0 asks for no test of the data directory, so it is used as it stands and no
    // extra open comes before the area list's.
    StatusFixture fixture{"C:\\BBS\\", "C:\\BBS\\", "C:\\BBS\\DATA\\", 0};
    std::string bytes = StatusRecordBytes(fixture);
    // Copies as many bytes as the record holds, so the fixture must yield at least that many.
    std::memcpy(status.bytes, bytes.data(), sizeof status.bytes);
    FileMode = ShareDefault;
  }
  // The fixture's file system dies with the test, so the global must not go on pointing at it.
  void TearDown() override { SetFileSystem(nullptr); }

  // Four areas: two in group 0, two in group 1; the second is flagged
  // skipped, the third's listing is missing. `tail` follows the records.
  static void FourAreas(MemoryFileSystem& memory, const std::string& tail = "") {
    // The last value of each area sets its group: 0 comes out as group 0 and 2 as group 1. Groups
    // alternate in the file, so a number counted over the whole file would differ from one counted
    // within the group.
    memory.AddFile(kAreaList, AreaListBytes({{"One", "ONE", "C:\\L\\", 0, 0},
                                             {"Two", "TWO", "C:\\L\\", 0x01, 2},
                                             {"Three", "NONE", "C:\\L\\", 0, 0},
                                             {"Four", "FOUR", "C:\\L\\", 0, 2}}) +
                                  tail);
    // Each file name starts with its own letter, so the log shows which listing was read. NONE.DIR
    // is deliberately not added.
    memory.AddFile("C:\\L\\ONE.DIR", ListingBytes({{"A.ZIP", "", 1, "X"}, {"B.ZIP", "", 1, "Y"}}));
    memory.AddFile("C:\\L\\TWO.DIR", ListingBytes({{"C.ZIP", "", 1, "X"}}));
    memory.AddFile("C:\\L\\FOUR.DIR", ListingBytes({{"D.ZIP", "", 1, "X"}, {"E.ZIP", "", 1, "X"}}));
  }

  // Must be declared before `faults`, which is built over it.
  MemoryFileSystem memory;
  FaultFileSystem faults{memory};
  StatusRecord status;
  EventLog log;
};

TEST_F(AreaWalk, EveryAreaInFileOrderNumberedInItsGroupAndTheListingsAskedForRead) {
  FourAreas(memory);
  // Compares the whole flags value. Only the second area, with 0x01, is declined.
  log.reads = [](const WalkedArea& a) { return AreaFlags(a.record) != kSkippedAreaFlags; };
  WalkResult result = WalkAreas(status, AreaWalkOptions{}, log);
  EXPECT_EQ(result.end, WalkEnd::Walked);
  EXPECT_EQ(result.area_list, kAreaList);
  // Area 1 is declined but still announced and still counted: it takes #0 in group 1, so FOUR.DIR
  // becomes #1. A listing that cannot be opened gets one line and no close, and the walk moves on
  // to area 3.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "begun",
                           "area 0: group 0 #0 C:\\L\\ONE.DIR", "read AB, open", "closed 0",
                           "area 1: group 1 #0 C:\\L\\TWO.DIR",
                           "area 2: group 0 #1 C:\\L\\NONE.DIR", "not opened C:\\L\\NONE.DIR",
                           "area 3: group 1 #1 C:\\L\\FOUR.DIR", "read DE, open", "closed 0",
                           "area list read", "area list closed 0"}));
  // Nothing may stay open once the walk returns, the area list included.
  EXPECT_EQ(memory.OpenCount(), 0);
}

// Each case runs the same four areas with one thing going wrong. No area is declined here, so
// TWO.DIR is read as well.
TEST_F(AreaWalk, EachFailureIsToldWithTheFileAtHandAndTheWalkGoesOn) {
  struct Case {
    const char* what;
    FaultRule rule;
    std::string area_list_tail;
    std::vector<std::string> lines;
    WalkEnd end;
  };
  // Names a file the walk does not open, so it never fires. It fills the rule of the case whose
  // trouble lies in the file's contents.
  const FaultRule none{FileOp::Open, "NO SUCH FILE"};
  // The events up to the third area, shared by the cases where the trouble comes later than that.
  const std::vector<std::string> first_three = {
      "begun", "area 0: group 0 #0 C:\\L\\ONE.DIR", "read AB, open", "closed 0",
      "area 1: group 1 #0 C:\\L\\TWO.DIR", "read C, open", "closed 0",
      "area 2: group 0 #1 C:\\L\\NONE.DIR", "not opened C:\\L\\NONE.DIR"};
  // Copies the shared lines before adding to them, so that one case cannot alter another's
  // expectation.
  auto then = [&first_three](std::vector<std::string> rest) {
    std::vector<std::string> lines = first_three;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
  };
  // A read that fails at once leaves no letters, hence "read failed after , open", and the listing
  // is still closed. Trouble with a listing leaves the result at Walked; only the area list's own
  // open or short read changes it. If that open fails, neither "begun" nor a close is told.
  const std::vector<Case> cases = {
      {"a listing's read fails", {FileOp::Read, "ONE.DIR"}, "",
       {"begun", "area 0: group 0 #0 C:\\L\\ONE.DIR", "read failed after , open", "closed 0",
        "area 1: group 1 #0 C:\\L\\TWO.DIR", "read C, open", "closed 0", "area 2: group 0 #1 C:\\L\\NONE.DIR",
        "not opened C:\\L\\NONE.DIR", "area 3: group 1 #1 C:\\L\\FOUR.DIR", "read DE, open", "closed 0",
        "area list read", "area list closed 0"},
       WalkEnd::Walked},
      // EIO from a close is the DOS read fault.
      {"a listing's close fails", {FileOp::Close, "FOUR.DIR"}, "",
       then({"area 3: group 1 #1 C:\\L\\FOUR.DIR", "read DE, open", "closed " + std::to_string(kDosReadFault), "area list read",
             "area list closed 0"}),
       WalkEnd::Walked},
      {"the area list ends in a short record", none, "short",
       then({"area 3: group 1 #1 C:\\L\\FOUR.DIR", "read DE, open", "closed 0", "area list read failed",
             "area list closed 0"}),
       WalkEnd::AreaListShort},
      {"the area list's close fails", {FileOp::Close, "FBOARDS.DAT"}, "",
       then({"area 3: group 1 #1 C:\\L\\FOUR.DIR", "read DE, open", "closed 0", "area list read",
             "area list closed " + std::to_string(kDosReadFault)}),
       WalkEnd::Walked},
      {"the area list cannot be opened", {FileOp::Open, "FBOARDS.DAT"}, "", {"not opened " + kAreaList},
       WalkEnd::AreaListMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own files and fault rules, so no rule or open count carries over to the
    // next.
    MemoryFileSystem host;
    FourAreas(host, c.area_list_tail);
    FaultFileSystem with_fault{host};
    with_fault.AddRule(c.rule);
    SetFileSystem(&with_fault);
    EventLog events;
    WalkResult result = WalkAreas(status, AreaWalkOptions{}, events);
    // `with_fault` ends with this pass of the loop, so the global goes back to the fixture's file
    // system first.
    SetFileSystem(&faults);
    EXPECT_EQ(events.lines, c.lines);
    EXPECT_EQ(result.end, c.end);
    // Holds for the failed closes too: a close that reports an error still leaves no file open.
    EXPECT_EQ(host.OpenCount(), 0);
  }
}

}  // namespace
