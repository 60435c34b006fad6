#pragma once
// An in-memory file system for tests and fuzz targets. Files are keyed by
// their DOS name, upper-cased, with '/' taken as '\'. A created file is
// "<NAME>.<handle>.TMP" until published.

#include <map>
#include <string>

#include "dos/file_system.h"

class MemoryFileSystem : public FileSystem {
 public:
  void AddFile(const std::string& dos_name, const std::string& bytes);
  bool HasFile(const std::string& dos_name) const;
  // The bytes of a file (empty when missing).
  std::string FileBytes(const std::string& dos_name) const;
  // The bytes written so far to the file created for `dos_name` and not yet
  // published (empty when there is none).
  std::string CreatedBytes(const std::string& dos_name) const;
  // A hook run before each Read, to let a test change a file mid-walk.
  void SetBeforeRead(void (*hook)(MemoryFileSystem& fs, void* data), void* data);
  int OpenCount() const { return static_cast<int>(open_.size()); }

  int Open(const std::string& dos_name, FileAccess access, int* handle) override;
  int Create(const std::string& dos_name, int* handle) override;
  int Publish(int handle) override;
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override;
  int Write(int handle, const uint8_t* data, size_t size) override;
  int Size(int handle, int64_t* size) override;
  int Seek(int handle, int64_t offset) override;
  int Close(int handle) override;

 private:
  struct OpenFile {
    std::string key;
    int64_t offset = 0;
    std::string final_key;  // a created file's name until it is published
  };
  static std::string Key(const std::string& dos_name);
  std::map<std::string, std::string> files_;
  std::map<int, OpenFile> open_;
  int next_handle_ = 3;
  void (*before_read_)(MemoryFileSystem&, void*) = nullptr;
  void* before_read_data_ = nullptr;
};
