#pragma once
// Wraps a file system and writes down every open and create (the DOS name
// it was handed, the access asked for, the open-mode byte in force) and the
// open-mode byte at every read. Opens asking for more than read access
// can be refused, as a read-only file or mount refuses them.

#include <cerrno>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "tests/support/forwarding_file_system.h"

struct RecordedOpen {
  std::string name;
  FileAccess access;
  uint8_t file_mode;
  bool created = false;  // a Create, whose access is Write
};

class RecordingFileSystem : public ForwardingFileSystem {
 public:
  explicit RecordingFileSystem(FileSystem& below) : ForwardingFileSystem(below) {}

  const std::vector<RecordedOpen>& Opens() const { return opens_; }
  const std::vector<uint8_t>& ReadModes() const { return read_modes_; }
  // The names opened, creates left out.
  std::vector<std::string> OpenedNames() const {
    std::vector<std::string> names;
    for (const RecordedOpen& o : opens_)
      if (!o.created) names.push_back(o.name);
    return names;
  }
  // Opens for writing fail with EACCES from now on.
  void RefuseWriteAccess() { read_only_ = true; }

  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    opens_.push_back(RecordedOpen{dos_name, access, FileMode});
    if (read_only_ && access != FileAccess::Read) return EACCES;
    return ForwardingFileSystem::Open(dos_name, access, handle);
  }
  int Create(const std::string& dos_name, int* handle) override {
    opens_.push_back(RecordedOpen{dos_name, FileAccess::Write, FileMode, true});
    return ForwardingFileSystem::Create(dos_name, handle);
  }
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override {
    read_modes_.push_back(FileMode);
    return ForwardingFileSystem::Read(handle, buffer, want, got);
  }

 private:
  std::vector<RecordedOpen> opens_;
  std::vector<uint8_t> read_modes_;
  bool read_only_ = false;
};
