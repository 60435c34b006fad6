// xferby_bench --bbs=DIR [benchmark flags]
//
// On a BBS written by tools/make_large_bbs, measures side by side:
//   (a) the report phase in process: BuildUploadReport with the delays off
//       and the screen model only (a face that draws nothing);
//   (b) the floor: the same listing files read with read() into a 64 KiB
//       buffer, every record touched;
//   (c) the naive way: a size query and one read() per 147-byte record.
// The page cache is warmed first and the repetitions are interleaved, so
// load from other processes falls on all three alike. The medians and the
// ratios a/b and c/a are printed at the end.
//
// XFERBY.TXT is written to DIR/run (or --report-dir=DIR) and removed,
// untimed, before each run, so every run creates it anew as a sysop's
// does: replacing the file of the run a moment before would time the file
// system's writeback of that file instead.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/load_status.h"
#include "app/upload_report.h"
#include "bench/listing_files.h"
#include "bench/raw_listing_reads.h"
#include "bench/summary_reporter.h"
#include "platform/clock.h"
#include "terminal/console_face.h"
#include "tests/support/quiet_face.h"

namespace {

constexpr size_t kEntrySize = 147;
const char* const kUploader = "SAM SPADE";  // as typed at the handle prompt

const char* const kReportPhase = "ReportPhase";
const char* const kFloor = "FloorBufferedRead";
const char* const kNaive = "NaiveRecordRead";

// Target ratios of the performance goals.
constexpr double kMaxReportOverFloor = 1.5;
constexpr double kMinNaiveOverReport = 10.0;

void NoDelay(int) {}

struct BenchSetup {
  std::vector<std::string> listings;
  int64_t bytes = 0;
  int64_t entries = 0;
  StatusRecord status;
  std::string report_dir;     // where (a) writes XFERBY.TXT
};

std::string Grouped(int64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// A fresh directory on the memory file system, or "" when there is none.
bool WorkIn(const std::string& dir) {
  std::error_code ec;
  std::filesystem::current_path(dir, ec);
  return !ec;
}

// Points drive C: at the BBS, chooses where XFERBY.TXT lands, installs the
// quiet face and the skipped delays, and loads STATUS.DAT.
bool Prepare(const std::string& bbs_dir, const std::string& report_dir, BenchSetup* setup) {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::absolute(bbs_dir, ec);
  setup->listings = ListingHostPaths(root.string());
  if (setup->listings.empty()) {
    std::fprintf(stderr, "xferby_bench: no listing files under %s/c/FILES\n", root.c_str());
    return false;
  }
  setup->bytes = TotalBytes(setup->listings);
  setup->entries = setup->bytes / static_cast<int64_t>(kEntrySize);
  ::setenv("XFERBY_DRIVE_C", (root / "c").c_str(), 1);
  static QuietFace face;
  SetFace(&face);
  SetDelayHook(NoDelay);
  LoadStatusFile("C:\\BBS", setup->status);  // ends the run on a failure
  setup->report_dir = report_dir.empty() ? (root / "run").string() : report_dir;
  std::filesystem::create_directories(setup->report_dir, ec);
  if (!WorkIn(setup->report_dir)) {
    std::fprintf(stderr, "xferby_bench: cannot work in %s\n", setup->report_dir.c_str());
    return false;
  }
  return true;
}

// One untimed run of each, which also warms the page cache; the report must
// list exactly the entries an independent count finds.
bool CheckOnce(const BenchSetup& setup) {
  RawReadResult floor = ReadListingsBuffered(setup.listings, kEntrySize);
  if (!floor.ok || floor.records != setup.entries) {
    std::fprintf(stderr, "xferby_bench: the listings could not be read\n");
    return false;
  }
  WorkIn(setup.report_dir);
  BuildUploadReport(kUploader, setup.status);
  int64_t listed = CountReportEntryLines(ReadWholeFile(setup.report_dir + "/XFERBY.TXT"));
  int64_t expected = CountEntriesBy(setup.listings, kUploader);
  std::printf("Report check: %s entry lines in XFERBY.TXT, %s entries by %s in the listings\n",
              Grouped(listed).c_str(), Grouped(expected).c_str(), kUploader);
  if (listed != expected || expected <= 0) {
    std::fprintf(stderr, "xferby_bench: the report does not list the uploader's entries\n");
    return false;
  }
  return true;
}

void RegisterAll(const BenchSetup& setup) {
  auto bytes = setup.bytes;
  auto entries = setup.entries;
  auto finish = [bytes, entries](benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * entries);
  };
  auto report_in = [&setup, finish](const std::string& dir) {
    return [&setup, finish, dir](benchmark::State& state) {
      WorkIn(dir);
      for (auto _ : state) {
        // Each run creates XFERBY.TXT anew, as a sysop's run on a fresh day
        // does; replacing the file written a moment before would measure
        // the file system's writeback of the last iteration instead.
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::remove(dir + "/XFERBY.TXT", ignored);
        state.ResumeTiming();
        BuildUploadReport(kUploader, setup.status);
      }
      finish(state);
    };
  };
  benchmark::RegisterBenchmark(kReportPhase, report_in(setup.report_dir))
      ->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(kFloor, [&setup, finish](benchmark::State& state) {
    for (auto _ : state) {
      RawReadResult r = ReadListingsBuffered(setup.listings, kEntrySize);
      benchmark::DoNotOptimize(r.touched);
    }
    finish(state);
  })->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(kNaive, [&setup, finish](benchmark::State& state) {
    for (auto _ : state) {
      RawReadResult r = ReadListingsNaive(setup.listings, kEntrySize);
      benchmark::DoNotOptimize(r.touched);
    }
    finish(state);
  })->Unit(benchmark::kMillisecond)->UseRealTime();
}

void PrintSummary(const BenchSetup& setup, const SummaryReporter& reporter) {
  double a = reporter.MedianSeconds(kReportPhase);
  double b = reporter.MedianSeconds(kFloor);
  double c = reporter.MedianSeconds(kNaive);
  std::printf("\nXFERBY report phase against the I/O floor (page cache warm, medians)\n");
  std::printf("  listings: %zu files, %s entries, %s bytes\n", setup.listings.size(),
              Grouped(setup.entries).c_str(), Grouped(setup.bytes).c_str());
  if (a <= 0 || b <= 0 || c <= 0) {
    std::printf("  (run with --benchmark_repetitions of 2 or more and without a filter for the summary)\n");
    return;
  }
  std::printf("  (a) report phase, BuildUploadReport in process   %9.1f ms\n", a * 1e3);
  std::printf("  (b) floor: read() into a 64 KiB buffer            %9.1f ms\n", b * 1e3);
  std::printf("  (c) naive: size query + read() per record         %9.1f ms\n", c * 1e3);
  std::printf("  a/b = %.2f   (target: at most %.1f)  %s\n", a / b, kMaxReportOverFloor,
              a / b <= kMaxReportOverFloor ? "met" : "NOT MET");
  std::printf("  c/a = %.1f   (target: at least %.0f)  %s\n", c / a, kMinNaiveOverReport,
              c / a >= kMinNaiveOverReport ? "met" : "NOT MET");
  std::printf("  XFERBY.TXT written to %s\n", setup.report_dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults first, so flags given on the command line override them.
  std::vector<char*> args = {argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
                            "--benchmark_display_aggregates_only=true"};
  for (std::string& flag : defaults) args.push_back(flag.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());

  std::string bbs_dir;
  std::string report_dir;
  for (int i = 1; i < count; ++i) {
    std::string arg = args[i];
    if (arg.rfind("--bbs=", 0) == 0) {
      bbs_dir = arg.substr(6);
    } else if (arg.rfind("--report-dir=", 0) == 0) {
      report_dir = arg.substr(13);
    } else {
      std::fprintf(stderr, "xferby_bench: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (bbs_dir.empty()) {
    std::fprintf(stderr,
                 "usage: xferby_bench --bbs=DIR [--report-dir=DIR] [benchmark flags]  (DIR from make_large_bbs)\n");
    return 2;
  }

  static BenchSetup setup;
  bool ok = Prepare(bbs_dir, report_dir, &setup) && CheckOnce(setup);
  if (ok) {
    RegisterAll(setup);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(setup, reporter);
  }
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
