#pragma once
// A file system that hands every call on to the one below it. A fake
// derives from it and overrides only the calls it watches or changes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dos/file_system.h"

class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& below) : below_(below) {}

  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    return below_.Open(dos_name, access, handle);
  }
  int Create(const std::string& dos_name, int* handle) override { return below_.Create(dos_name, handle); }
  int Publish(int handle) override { return below_.Publish(handle); }
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override {
    return below_.Read(handle, buffer, want, got);
  }
  int Write(int handle, const uint8_t* data, size_t size) override { return below_.Write(handle, data, size); }
  int Size(int handle, int64_t* size) override { return below_.Size(handle, size); }
  int Seek(int handle, int64_t offset) override { return below_.Seek(handle, offset); }
  int Close(int handle) override { return below_.Close(handle); }

 protected:
  FileSystem& below() { return below_; }

 private:
  FileSystem& below_;
};
