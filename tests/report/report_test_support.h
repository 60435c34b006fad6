#pragma once
// Shared by the report tests: an in-memory host behind the fault seam, a
// probe that records every open and can append records mid-run as another
// writer would, the test console, and builders for the report's lines.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "host/status_record.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/expected_report.h"
#include "tests/support/recording_file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_console.h"
#include "tools/fixture_writer.h"

inline std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// Sits on top of the fault seam and records every open and create as
// RecordingFileSystem does; appends bytes to a file, or cuts it, right
// after the first read of it has returned.
class HostProbe : public RecordingFileSystem {
 public:
  using OpenRecord = RecordedOpen;

  HostProbe(FileSystem& below, MemoryFileSystem& memory) : RecordingFileSystem(below), memory_(memory) {}

  void AppendAfterFirstRead(const std::string& dos_name, const std::string& bytes) {
    appends_.push_back(Append{UpperAscii(dos_name), bytes, std::string::npos, false});
  }
  void CutAfterFirstRead(const std::string& dos_name, size_t size) {
    appends_.push_back(Append{UpperAscii(dos_name), "", size, false});
  }

  int Open(const std::string& dos_name, FileAccess access, int* handle) override {
    int err = RecordingFileSystem::Open(dos_name, access, handle);
    if (err == 0) names_[*handle] = UpperAscii(dos_name);
    return err;
  }
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override {
    int err = RecordingFileSystem::Read(handle, buffer, want, got);
    for (Append& a : appends_) {
      if (a.done || names_[handle] != a.name) continue;
      memory_.AddFile(a.name, memory_.FileBytes(a.name).substr(0, a.cut_to) + a.bytes);
      a.done = true;
    }
    return err;
  }

 private:
  struct Append {
    std::string name;
    std::string bytes;
    size_t cut_to;  // the size the file is cut to first (npos: not cut)
    bool done;
  };
  MemoryFileSystem& memory_;
  std::vector<Append> appends_;
  std::map<int, std::string> names_;
};

// Installs memory -> faults -> probe as the file system for one test and
// checks at its end that every host file is byte for byte as it was put
// there (plus what a test appended as another writer).
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override { SetFileSystem(&probe); }
  void TearDown() override {
    SetFileSystem(nullptr);
    for (const auto& [name, bytes] : host_files)
      EXPECT_EQ(memory.FileBytes(name), bytes) << name << " was changed";
  }

  void AddHostFile(const std::string& dos_name, const std::string& bytes) {
    memory.AddFile(dos_name, bytes);
    host_files[dos_name] = bytes;
  }
  // Another writer appends `bytes` once the file's first read has returned.
  void AppendDuringRun(const std::string& dos_name, const std::string& bytes) {
    probe.AppendAfterFirstRead(dos_name, bytes);
    host_files[dos_name] += bytes;
  }
  // Another writer cuts the file to `size` bytes once its first read has
  // returned.
  void CutDuringRun(const std::string& dos_name, size_t size) {
    probe.CutAfterFirstRead(dos_name, size);
    host_files[dos_name].resize(size);
  }
  void Fail(FileOp op, const std::string& suffix, int error = 5, int skip = 0, int count = 1) {
    faults.AddRule(FaultRule{op, suffix, skip, count, error});
  }

  MemoryFileSystem memory;
  FaultFileSystem faults{memory};
  HostProbe probe{faults, memory};
  TestConsole console;
  std::map<std::string, std::string> host_files;
};

inline StatusRecord MakeStatus(const std::string& base, const std::string& fallback, const std::string& data,
                               uint8_t check_data_path = 0) {
  StatusFixture f;
  f.base_path = base;
  f.fallback_path = fallback;
  f.data_path = data;
  f.check_data_path = check_data_path;
  std::string bytes = StatusRecordBytes(f);
  StatusRecord status;
  std::memcpy(status.bytes, bytes.data(), sizeof status.bytes);
  return status;
}

