// xferby_scale_bench XFERBY BENCH_DIR [RUNS [PARTS]]
// xferby_scale_bench --floor BBS_DIR     (the floor, run as a process of its own)
// xferby_scale_bench --parallel-floor BBS_DIR   (eight floor readers at once)
//
// Whole runs of XFERBY as a sysop starts them (scripted face, handle typed,
// pauses skipped), on the hosts tools/make_large_bbs wrote under BENCH_DIR:
//   1. names in another case: many-lower (30,000 areas, every name on disk
//      in lower case) against many-exact (the same host in exact case);
//   2. a cold cache: large-bbs (500 x 2,000), areas-20000 (20,000 x 50)
//      and huge-bbs (500 x 20,000, 2.9 MB listings), each with read-ahead
//      as built against XFERBY_READ_AHEAD=off and against what the disk
//      gives eight readers reading those listings at once (this program
//      run with --parallel-floor), the most read-ahead can reach; the
//      host's own files evicted before every run (fsync and
//      POSIX_FADV_DONTNEED on those files only);
//   3. warm, the whole run against the floor (this program run with
//      --floor: read() into a 64 KiB buffer over the same listings, one
//      byte of every record touched) on areas-20000, large-bbs and
//      huge-bbs (500 x 20,000 = 10,000,000 entries);
//   4. the system calls per area whose listing is read in one buffer: the
//      difference between many-exact and areas-20000 over 10,000 areas,
//      counted with strace -f when it is installed.
// Runs are interleaved, so load from other processes falls on both sides
// of a ratio alike; each figure is the median of RUNS (default 7). Warm
// figures are processor time (user + system, from wait4), cold ones
// elapsed time. Each ratio is printed with its goal. PARTS (default
// "1234") picks the measurements to run.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/listing_files.h"
#include "bench/raw_listing_reads.h"

namespace {

constexpr size_t kEntrySize = 147;
constexpr int kParallelReaders = 8;
const char* const kKeys = "H\nSAM SPADE\n";

struct Times {
  double wall = -1;  // seconds
  double cpu = -1;   // user + system seconds of the child
  bool ok = false;
};

double Seconds(const struct timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Runs `argv` in `dir` with `env` added, `kKeys` on standard input and the
// output thrown away.
Times RunChild(const std::vector<std::string>& argv, const std::string& dir,
               const std::vector<std::pair<std::string, std::string>>& env) {
  Times times;
  int keys[2];
  if (::pipe(keys) != 0) return times;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(keys[0], 0);
    ::close(keys[0]);
    ::close(keys[1]);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(keys[0]);
  [[maybe_unused]] ssize_t written = ::write(keys[1], kKeys, std::strlen(kKeys));
  ::close(keys[1]);
  int status = 0;
  struct rusage usage;
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid) return times;
  times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  times.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  times.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return times;
}

// Drops the page cache of every file of the host, and of nothing else.
void Evict(const std::string& host) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(host + "/c", ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fsync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

struct Bench {
  std::string xferby;
  std::string self;
  std::string dir;
  int runs = 7;
  bool all_met = true;
};

std::string RunDir(const std::string& host) {
  std::string run = host + "/run";
  std::error_code ec;
  std::filesystem::create_directories(run, ec);
  return run;
}

// One run of xferby on `host`; the report is removed first, so every run
// creates it anew as a sysop's run does.
Times RunXferby(const Bench& b, const std::string& host, const std::string& read_ahead) {
  std::string run = RunDir(host);
  std::error_code ec;
  std::filesystem::remove(run + "/XFERBY.TXT", ec);
  return RunChild({b.xferby, "C:\\BBS"}, run,
                  {{"XFERBY_DRIVE_C", host + "/c"}, {"XFERBY_NO_DELAY", "1"}, {"XFERBY_READ_AHEAD", read_ahead}});
}

Times RunFloor(const Bench& b, const std::string& host) { return RunChild({b.self, "--floor", host}, host, {}); }

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs every side `runs` times, the order rotating from run to run, and
// gives the medians of the chosen measure. False when a run failed.
bool InterleaveAll(const Bench& b, const std::vector<std::function<Times()>>& sides, bool use_cpu,
                   std::vector<double>* medians) {
  std::vector<std::vector<double>> figures(sides.size());
  for (int i = 0; i < b.runs; ++i) {
    for (size_t k = 0; k < sides.size(); ++k) {
      const size_t side = (k + static_cast<size_t>(i)) % sides.size();
      Times t = sides[side]();
      if (!t.ok) return false;
      figures[side].push_back(use_cpu ? t.cpu : t.wall);
    }
  }
  medians->clear();
  for (const std::vector<double>& f : figures) medians->push_back(Median(f));
  return true;
}

bool Interleave(const Bench& b, const std::function<Times()>& first, const std::function<Times()>& second,
                bool use_cpu, double* first_median, double* second_median) {
  std::vector<double> medians;
  if (!InterleaveAll(b, {first, second}, use_cpu, &medians)) return false;
  *first_median = medians[0];
  *second_median = medians[1];
  return true;
}

void PrintRatio(Bench& b, const std::string& what, double ratio, bool at_most, double goal) {
  bool met = at_most ? ratio <= goal : ratio >= goal;
  b.all_met = b.all_met && met;
  std::printf("  %-40s %6.2f   (goal: %s %g)  %s\n", what.c_str(), ratio, at_most ? "at most" : "at least", goal,
              met ? "met" : "NOT MET");
}

void PrintSame(Bench& b, const std::string& one, const std::string& two) {
  bool same = one == two && !one.empty();
  b.all_met = b.all_met && same;
  std::printf("  the two reports are %s\n", same ? "the same, byte for byte" : "NOT THE SAME");
}

bool OtherCase(Bench& b) {
  const std::string exact = b.dir + "/many-exact", lower = b.dir + "/many-lower";
  RunXferby(b, exact, "");  // warms the cache of both
  RunXferby(b, lower, "");
  double e = 0, l = 0;
  if (!Interleave(b, [&] { return RunXferby(b, exact, ""); }, [&] { return RunXferby(b, lower, ""); }, true, &e, &l))
    return false;
  std::printf("\n1. Names in another case: 30,000 areas of 10 entries, warm (processor time, median of %d)\n", b.runs);
  std::printf("  exact case on disk   %8.1f ms\n  lower case on disk   %8.1f ms\n", e * 1e3, l * 1e3);
  PrintSame(b, ReadWholeFile(exact + "/run/XFERBY.TXT"), ReadWholeFile(lower + "/run/XFERBY.TXT"));
  PrintRatio(b, "other case / exact case", l / e, true, 1.15);
  return true;
}

bool Cold(Bench& b, const char* name, const char* label) {
  const std::string host = b.dir + "/" + name;
  std::string off_report, on_report;
  auto cold = [&](const char* mode, std::string* report) {
    Evict(host);
    Times t = RunXferby(b, host, mode);
    *report = ReadWholeFile(host + "/run/XFERBY.TXT");
    return t;
  };
  auto parallel = [&] {
    Evict(host);
    return RunChild({b.self, "--parallel-floor", host}, host, {});
  };
  std::vector<double> m;
  if (!InterleaveAll(b, {[&] { return cold("off", &off_report); }, [&] { return cold("", &on_report); }, parallel},
                     false, &m))
    return false;
  std::printf("  %s: read-ahead off %8.1f ms, on %8.1f ms; %d readers at once %8.1f ms\n", label, m[0] * 1e3,
              m[1] * 1e3, kParallelReaders, m[2] * 1e3);
  PrintSame(b, off_report, on_report);
  // The goal is the disk's own limit, whatever it is at the time: a run
  // with read-ahead as fast as eight plain readers of the same files.
  std::printf("  %-40s %6.2f   (what read-ahead gained on this disk)\n", (std::string(name) + ": off / on").c_str(),
              m[0] / m[1]);
  PrintRatio(b, std::string(name) + ": on / readers at once", m[1] / m[2], true, 1.1);
  return true;
}

bool Warm(Bench& b, const char* name, const char* label, double goal) {
  const std::string host = b.dir + "/" + name;
  RunFloor(b, host);  // warms the cache
  RunXferby(b, host, "");
  double run = 0, floor = 0;
  if (!Interleave(b, [&] { return RunXferby(b, host, ""); }, [&] { return RunFloor(b, host); }, true, &run, &floor))
    return false;
  std::printf("  %s: whole run %8.1f ms, floor %8.1f ms\n", label, run * 1e3, floor * 1e3);
  PrintRatio(b, std::string(name) + ": run / floor", run / floor, true, goal);
  return true;
}

// strace -f -c over a whole run: the calls of every thread, summed; -1
// when the run failed.
// A run that met a page out of memory (read-ahead started: fadvise64 in the
// count) is tried again after a run that warms the host; the third try
// runs with read-ahead off, since a page the kernel marked for its own
// read-ahead fails the in-memory probe however warm the host is (see
// doc/performance.md), and the walk's own calls are what is counted.
long CountCalls(const Bench& b, const std::string& host) {
  const std::string out = RunDir(host) + "/strace.txt";
  Times t;
  std::string line, total;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string mode = attempt == 2 ? "off" : "";
    RunXferby(b, host, mode);
    t = RunChild({"/usr/bin/env", "strace", "-f", "-qq", "-c", "-o", out, b.xferby, "C:\\BBS"}, RunDir(host),
                 {{"XFERBY_DRIVE_C", host + "/c"}, {"XFERBY_NO_DELAY", "1"}, {"XFERBY_READ_AHEAD", mode}});
    std::ifstream in(out);
    bool read_ahead = false;
    total.clear();
    while (std::getline(in, line)) {
      if (line.find("total") != std::string::npos) total = line;
      if (line.find("fadvise64") != std::string::npos) read_ahead = true;
    }
    if (!read_ahead) break;
    std::printf("  (%s: a page was out of memory, read-ahead started; counted again%s)\n", host.c_str(),
                attempt == 1 ? " with read-ahead off" : "");
  }
  // "100.00  seconds  usecs/call  calls  [errors]  total"
  std::istringstream fields(total);
  std::string column;
  long calls = 0;
  for (int i = 0; i < 4 && fields >> column; ++i) calls = std::atol(column.c_str());
  return t.ok && calls > 0 ? calls : -1;
}

// Two hosts whose listings all fit one buffer (10 and 50 entries), 30,000
// and 20,000 areas: the difference is the calls of 10,000 areas, without
// what every run costs once.
void CallsPerArea(Bench& b) {
  std::printf("\n4. System calls per area whose listing is read in one buffer, warm (strace -f -c)\n");
  if (std::system("command -v strace >/dev/null 2>&1") != 0) {
    std::printf("  strace is not installed: not counted\n");
    return;
  }
  long many = CountCalls(b, b.dir + "/many-exact");
  long fewer = CountCalls(b, b.dir + "/areas-20000");
  if (many < 0 || fewer < 0) {
    std::printf("  the strace run failed\n");
    b.all_met = false;
    return;
  }
  std::printf("  30,000 areas: %ld calls; 20,000 areas: %ld calls\n", many, fewer);
  PrintRatio(b, "calls per area", (many - fewer) / 10000.0, true, 6.0);
}

// Eight threads take the listings in turn, each read as the floor reads
// them: how fast the disk delivers these files when it is kept busy.
int ParallelFloorMain(const std::string& host) {
  const std::vector<std::string> listings = ListingHostPaths(host);
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{!listings.empty()};
  std::vector<std::thread> readers;
  for (int i = 0; i < kParallelReaders; ++i) {
    readers.emplace_back([&] {
      for (size_t k = next++; k < listings.size(); k = next++) {
        if (!ReadListingsBuffered({listings[k]}, kEntrySize).ok) ok = false;
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  return ok ? 0 : 1;
}

int FloorMain(const std::string& host) {
  std::vector<std::string> listings = ListingHostPaths(host);
  RawReadResult r = ReadListingsBuffered(listings, kEntrySize);
  return r.ok && r.records > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--floor") return FloorMain(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--parallel-floor") return ParallelFloorMain(argv[2]);
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: xferby_scale_bench XFERBY BENCH_DIR [RUNS [PARTS]]\n");
    return 2;
  }
  std::error_code ec;
  Bench b;
  b.xferby = std::filesystem::absolute(argv[1], ec).string();
  b.self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  b.dir = std::filesystem::absolute(argv[2], ec).string();
  if (argc >= 4) b.runs = std::max(1, std::atoi(argv[3]));
  const std::string parts = argc == 5 ? argv[4] : "1234";
  auto wanted = [&parts](char part) { return parts.find(part) != std::string::npos; };

  bool ok = !wanted('1') || OtherCase(b);
  if (ok && wanted('2')) {
    std::printf("\n2. Cold cache: read-ahead against none and against eight plain readers (elapsed time, median of %d)\n", b.runs);
    ::sync();  // the hosts just written are not still going to disk while these are timed
    ok = Cold(b, "large-bbs", "500 x 2,000") && Cold(b, "areas-20000", "20,000 x 50") &&
         Cold(b, "huge-bbs", "500 x 20,000");
  }
  if (ok && wanted('3')) {
    std::printf("\n3. Warm: the whole run against the floor (processor time, median of %d)\n", b.runs);
    ok = Warm(b, "areas-20000", "20,000 x 50", 1.4) && Warm(b, "large-bbs", "500 x 2,000, 1 % matching", 1.3) &&
         Warm(b, "huge-bbs", "10,000,000 entries", 1.3);
  }
  if (ok && wanted('4')) CallsPerArea(b);
  if (!ok) {
    std::fprintf(stderr, "xferby_scale_bench: a run failed\n");
    return 1;
  }
  std::printf("\n  %s\n", b.all_met ? "every goal met" : "NOT every goal met");
  return 0;
}
