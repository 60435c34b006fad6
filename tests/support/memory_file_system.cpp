/*
 * Each file is one string in files_, and each handle is an entry in open_ with a file's key and
 * its own offset, so handles on one file share its bytes but move separately. Create() writes
 * under a temporary key, and Publish() moves the bytes to the final name while the handle stays
 * usable. Close() only drops the handle, so an unpublished file stays under its temporary key.
 * Failures come back as errno values, success as 0.
 */
#include "tests/support/memory_file_system.h"

#include <cerrno>
#include <cstring>

std::string MemoryFileSystem::Key(const std::string& dos_name) {
  std::string key;
  for (char c : dos_name) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    key += c;
  }
  return key;
}

void MemoryFileSystem::AddFile(const std::string& dos_name, const std::string& bytes) {
  files_[Key(dos_name)] = bytes;
}

bool MemoryFileSystem::HasFile(const std::string& dos_name) const {
  return files_.count(Key(dos_name)) != 0;
}

std::string MemoryFileSystem::FileBytes(const std::string& dos_name) const {
  auto it = files_.find(Key(dos_name));
  return it == files_.end() ? std::string() : it->second;
}

std::string MemoryFileSystem::CreatedBytes(const std::string& dos_name) const {
  // Handles only grow, so walking the map backwards meets the latest create first; Publish()
  // clears final_key, so a published file no longer matches.
  for (auto it = open_.rbegin(); it != open_.rend(); ++it)  // the latest first
    if (it->second.final_key == Key(dos_name)) return FileBytes(it->second.key);
  return std::string();
}

void MemoryFileSystem::SetBeforeRead(void (*hook)(MemoryFileSystem&, void*), void* data) {
  before_read_ = hook;
  before_read_data_ = data;
}

int MemoryFileSystem::Open(const std::string& dos_name, FileAccess, int* handle) {
  std::string key = Key(dos_name);
  if (files_.count(key) == 0) return ENOENT;
  *handle = next_handle_++;
  open_[*handle] = OpenFile{key, 0, ""};
  return 0;
}

int MemoryFileSystem::Create(const std::string& dos_name, int* handle) {
  std::string key = Key(dos_name);
  *handle = next_handle_++;
  // The handle keeps two creates of one name apart: with handle 3, a/b.txt becomes A\B.TXT.3.TMP.
  std::string temporary = key + "." + std::to_string(*handle) + ".TMP";
  files_[temporary].clear();
  open_[*handle] = OpenFile{temporary, 0, key};
  return 0;
}

int MemoryFileSystem::Publish(int handle) {
  auto it = open_.find(handle);
  if (it == open_.end()) return EBADF;
  OpenFile& file = it->second;
  // Already published, or opened rather than created: nothing to move, and no error.
  if (file.final_key.empty()) return 0;
  files_[file.final_key] = files_[file.key];
  files_.erase(file.key);
  file.key = file.final_key;
  file.final_key.clear();
  return 0;
}

int MemoryFileSystem::Read(int handle, uint8_t* buffer, size_t want, size_t* got) {
  // Runs before the lookup, so this very read sees a file the hook changed.
  if (before_read_ != nullptr) before_read_(*this, before_read_data_);
  auto it = open_.find(handle);
  if (it == open_.end()) return EBADF;
  const std::string& bytes = files_[it->second.key];
  size_t offset = static_cast<size_t>(it->second.offset);
  // At or past the end this reads 0 bytes and succeeds; the test also keeps the subtraction from
  // wrapping.
  size_t n = offset >= bytes.size() ? 0 : std::min(want, bytes.size() - offset);
  if (n > 0) std::memcpy(buffer, bytes.data() + offset, n);
  it->second.offset += static_cast<int64_t>(n);
  *got = n;
  return 0;
}

int MemoryFileSystem::Write(int handle, const uint8_t* data, size_t size) {
  auto it = open_.find(handle);
  if (it == open_.end()) return EBADF;
  std::string& bytes = files_[it->second.key];
  size_t offset = static_cast<size_t>(it->second.offset);
  // A gap left by a seek fills with zeros: 2 bytes at offset 5 of a 3-byte file make it 7 long.
  if (bytes.size() < offset + size) bytes.resize(offset + size);
  std::memcpy(bytes.data() + offset, data, size);
  it->second.offset += static_cast<int64_t>(size);
  return 0;
}

int MemoryFileSystem::Size(int handle, int64_t* size) {
  auto it = open_.find(handle);
  if (it == open_.end()) return EBADF;
  *size = static_cast<int64_t>(files_[it->second.key].size());
  return 0;
}

int MemoryFileSystem::Seek(int handle, int64_t offset) {
  auto it = open_.find(handle);
  if (it == open_.end()) return EBADF;
  if (offset < 0) return EINVAL;
  it->second.offset = offset;
  return 0;
}

int MemoryFileSystem::Close(int handle) {
  return open_.erase(handle) == 1 ? 0 : EBADF;
}
