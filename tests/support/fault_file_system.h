#pragma once
// Wraps a file system and makes chosen calls fail: the n-th call of an
// operation on a file whose DOS name ends with a given suffix (compared
// without regard to case).

#include <map>
#include <string>
#include <vector>

#include "dos/file_system.h"
#include "tests/support/forwarding_file_system.h"

enum class FileOp { Open, Create, Read, Write, Size, Seek, Close, Publish };

struct FaultRule {
  FileOp op;
  std::string name_suffix;  // "" matches every file
  int skip = 0;             // matching calls let through before failing
  int count = 1;            // how many matching calls fail after that; -1 = all
  int error = 5;            // errno to fail with (EIO by default)
};

class FaultFileSystem : public ForwardingFileSystem {
 public:
  explicit FaultFileSystem(FileSystem& below) : ForwardingFileSystem(below) {}
  void AddRule(const FaultRule& rule) { rules_.push_back(State{rule, 0}); }
  // How many calls of `op` were made on files ending with `suffix`.
  int Calls(FileOp op, const std::string& suffix) const;

  int Open(const std::string& dos_name, FileAccess access, int* handle) override;
  int Create(const std::string& dos_name, int* handle) override;
  int Publish(int handle) override;
  int Read(int handle, uint8_t* buffer, size_t want, size_t* got) override;
  int Write(int handle, const uint8_t* data, size_t size) override;
  int Size(int handle, int64_t* size) override;
  int Seek(int handle, int64_t offset) override;
  int Close(int handle) override;

 private:
  struct State {
    FaultRule rule;
    int seen;
  };
  struct Call {
    FileOp op;
    std::string name;
  };
  int Check(FileOp op, const std::string& name);
  std::vector<State> rules_;
  std::vector<Call> calls_;
  std::map<int, std::string> names_;
};
