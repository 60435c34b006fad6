#pragma once
// Every entry under a directory with what it holds, so a test can show that
// a run changed nothing but the files it may write. Regular files are
// hashed; FIFOs, devices and symbolic links are recorded by kind (and link
// target) without being opened, so taking a snapshot never waits on a FIFO
// and never reads a device.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tree_snapshot {

// 64-bit FNV-1a over a file's bytes, read in blocks.
inline uint64_t HashFile(const std::filesystem::path& path) {
  uint64_t hash = 1469598103934665603ull;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> block(1 << 16);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash ^= static_cast<unsigned char>(block[static_cast<size_t>(i)]);
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

inline uint64_t HashBytes(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Path relative to the root -> "kind:detail" (file:size:hash, dir, link:target, other).
using Snapshot = std::map<std::string, std::string>;

inline Snapshot TakeSnapshot(const std::string& root) {
  namespace fs = std::filesystem;
  Snapshot snapshot;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    std::string key = p.lexically_relative(root).generic_string();
    fs::file_status st = it->symlink_status();
    std::string value;
    if (fs::is_symlink(st)) {
      value = "link:" + fs::read_symlink(p).generic_string();
    } else if (fs::is_regular_file(st)) {
      value = "file:" + std::to_string(fs::file_size(p)) + ":" + std::to_string(HashFile(p));
    } else if (fs::is_directory(st)) {
      value = "dir";
    } else {
      value = "other";  // FIFO, socket, device: never opened
    }
    snapshot[key] = value;
  }
  return snapshot;
}

// The entries that were added, removed or changed between two snapshots.
inline std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> changed;
  for (const auto& [path, value] : before) {
    auto it = after.find(path);
    if (it == after.end() || it->second != value) changed.push_back(path);
  }
  for (const auto& [path, value] : after)
    if (before.find(path) == before.end()) changed.push_back(path);
  return changed;
}

}  // namespace tree_snapshot
