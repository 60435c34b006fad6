// Every end of the run passes through here.

#include "platform/run_end.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/console_face.h"
#include "platform/dos_files.h"

namespace {

EndRunHook end_run_hook = nullptr;

void WriteError(const std::string& file_name, int sys_errno) {
  std::string line = "xferby: " + file_name + ": " + std::strerror(sys_errno) + "\n";
  [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

[[noreturn]] void Finish(int exit_code) {
  CurrentFace().Restore();
  CurrentFace().ShowFinalText(TheScreen());
  std::fflush(stdout);
  std::_Exit(exit_code);
}

}  // namespace

void SetEndRunHook(EndRunHook hook) { end_run_hook = hook; }

void EndRun(int exit_code) {
  // The report keeps every byte written to it, whatever ends the run.
  std::string name;
  int sys_errno = 0;
  int err = FlushOpenTextFiles(&name, &sys_errno);
  if (end_run_hook != nullptr) {
    end_run_hook(err != 0 && exit_code == 0 ? err : exit_code);
    std::abort();  // a hook must not return
  }
  if (err != 0 && exit_code == 0) {
    CurrentFace().Restore();
    WriteError(name, sys_errno);
    Finish(err);
  }
  Finish(exit_code);
}

void EndRunOnFileError(int dos_error, const std::string& file_name, int sys_errno) {
  if (end_run_hook != nullptr) {
    std::string name;
    int ignored = 0;
    FlushOpenTextFiles(&name, &ignored);
    end_run_hook(dos_error);
    std::abort();
  }
  std::string name;
  int ignored = 0;
  FlushOpenTextFiles(&name, &ignored);
  CurrentFace().Restore();
  WriteError(file_name, sys_errno);
  Finish(dos_error);
}
