/*
 * Puts a record and a set of failure rules in front of another file system. Each operation is
 * reported to Check, and a nonzero result goes back to the caller as the error. Open and Create
 * store the DOS name under the new handle, because later calls bring only the handle while rules
 * match on names. Close alone runs the real call before asking Check.
 */
#include "tests/support/fault_file_system.h"

namespace {

bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  // Without this the unsigned subtraction below would wrap for a suffix longer than the name.
  if (suffix.size() > name.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = name[name.size() - suffix.size() + i], b = suffix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

// Includes calls that a rule made fail, since Check logs before it looks at the rules.
int FaultFileSystem::Calls(FileOp op, const std::string& suffix) const {
  int n = 0;
  for (const Call& c : calls_)
    if (c.op == op && EndsWithIgnoringCase(c.name, suffix)) ++n;
  return n;
}

// The first rule that fires ends the search, so rules after it do not count that call. With skip 1
// and count 2, call 0 passes, calls 1 and 2 fail and call 3 passes.
int FaultFileSystem::Check(FileOp op, const std::string& name) {
  calls_.push_back(Call{op, name});
  for (State& s : rules_) {
    if (s.rule.op != op || !EndsWithIgnoringCase(name, s.rule.name_suffix)) continue;
    int index = s.seen++;
    if (index < s.rule.skip) continue;
    if (s.rule.count < 0 || index < s.rule.skip + s.rule.count) return s.rule.error;
  }
  return 0;
}

int FaultFileSystem::Open(const std::string& dos_name, FileAccess access, int* handle) {
  if (int err = Check(FileOp::Open, dos_name)) return err;
  int err = below().Open(dos_name, access, handle);
  if (err == 0) names_[*handle] = dos_name;
  return err;
}

int FaultFileSystem::Create(const std::string& dos_name, int* handle) {
  if (int err = Check(FileOp::Create, dos_name)) return err;
  int err = below().Create(dos_name, handle);
  if (err == 0) names_[*handle] = dos_name;
  return err;
}

int FaultFileSystem::Publish(int handle) {
  if (int err = Check(FileOp::Publish, names_[handle])) return err;
  return below().Publish(handle);
}

int FaultFileSystem::Read(int handle, uint8_t* buffer, size_t want, size_t* got) {
  *got = 0;
  if (int err = Check(FileOp::Read, names_[handle])) return err;
  return below().Read(handle, buffer, want, got);
}

int FaultFileSystem::Write(int handle, const uint8_t* data, size_t size) {
  if (int err = Check(FileOp::Write, names_[handle])) return err;
  return below().Write(handle, data, size);
}

int FaultFileSystem::Size(int handle, int64_t* size) {
  if (int err = Check(FileOp::Size, names_[handle])) return err;
  return below().Size(handle, size);
}

int FaultFileSystem::Seek(int handle, int64_t offset) {
  if (int err = Check(FileOp::Seek, names_[handle])) return err;
  return below().Seek(handle, offset);
}

int FaultFileSystem::Close(int handle) {
  // Copied because the entry is erased before Check needs the name.
  std::string name = names_[handle];
  int err = below().Close(handle);  // the handle is released either way
  names_.erase(handle);
  if (int fault = Check(FileOp::Close, name)) return fault;
  return err;
}
