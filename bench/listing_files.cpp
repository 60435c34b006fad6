/*
 * Scans a host for its listing files and measures them. The sorted paths feed the byte total and
 * the record count, which reads fixed-size records straight from disk. The report counter works on
 * bytes already in memory, so its result can be set against the record count.
 */
#include "bench/listing_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr size_t kEntrySize = 147;
constexpr size_t kUploaderOffset = 97;
// The length byte at 97 is followed by text in bytes 98 to 146, and 98 + 49 is exactly the
// 147-byte record.
constexpr size_t kUploaderRoom = 49;

}  // namespace

std::vector<std::string> ListingHostPaths(const std::string& bbs_dir) {
  std::vector<std::string> paths;
  std::error_code ec;
  // A missing directory sets ec and ends its loop at once, so the other spelling is still tried.
  for (const char* dir : {"/c/FILES", "/c/files"})
    for (const auto& entry : std::filesystem::directory_iterator(bbs_dir + dir, ec))
      if (entry.path().extension() == ".DIR" || entry.path().extension() == ".dir")
        paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

int64_t TotalBytes(const std::vector<std::string>& host_paths) {
  int64_t total = 0;
  for (const std::string& path : host_paths) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (!ec) total += static_cast<int64_t>(size);
  }
  return total;
}

std::string ReadWholeFile(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) return "";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int64_t CountEntriesBy(const std::vector<std::string>& host_paths, const std::string& uploader) {
  int64_t count = 0;
  for (const std::string& path : host_paths) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    char record[kEntrySize];
    while (in.read(record, kEntrySize)) {
      // A length byte of 200 is cut to 49, keeping the copy inside the record.
      size_t length = std::min<size_t>(static_cast<uint8_t>(record[kUploaderOffset]), kUploaderRoom);
      std::string field(record + kUploaderOffset + 1, length);
      // Only the field is folded, so `uploader` must arrive in upper case to match.
      for (char& c : field)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (field == uploader) ++count;
    }
  }
  return count;
}

int64_t CountReportEntryLines(const std::string& report_bytes) {
  const std::string signature = "\x1b[0;31m:\x1b[32m";
  int64_t count = 0;
  for (size_t at = report_bytes.find(signature); at != std::string::npos;
       at = report_bytes.find(signature, at + signature.size()))
    ++count;
  return count;
}
