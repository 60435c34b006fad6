#pragma once
// What the benchmark needs to know about a generated BBS (tools/make_large_bbs).

#include <cstdint>
#include <string>
#include <vector>

// The host paths of every listing file (DIR/c/FILES/*.DIR, or the same in
// lower case), in name order.
std::vector<std::string> ListingHostPaths(const std::string& bbs_dir);
// Total size in bytes of the files.
int64_t TotalBytes(const std::vector<std::string>& host_paths);
// How many 147-byte entries have an uploader field that, upper-cased, is
// exactly `uploader`: what the report must list. -1 when a file cannot be read.
int64_t CountEntriesBy(const std::vector<std::string>& host_paths, const std::string& uploader);
// Number of entry lines in a report: each begins its size column with the
// red colon straight after the file name.
int64_t CountReportEntryLines(const std::string& report_bytes);
// A whole host file, or "" when it cannot be read.
std::string ReadWholeFile(const std::string& host_path);
