// The end of the run when an allocation fails.

#include "console/memory_exhaustion.h"


#include <cerrno>
#include <cstring>
#include <new>

#include "console/run_end.h"
#include "dos/dos_files.h"
#include "dos/read_ahead.h"

namespace {

constexpr size_t kReserveBytes = 64 * 1024;

// Given back when memory runs out, so that restoring the terminal and
// writing the screen's text and the error line can still allocate.
char* spare_memory = nullptr;

// A read-ahead thread only warms the cache: its failure is thrown back to
// it, which stops the read-ahead; the run's end belongs to the main thread.
void OnAllocationFailure() {
  if (OnReadAheadThread()) throw std::bad_alloc();
  EndRunOutOfMemory();
}

}  // namespace

void InstallMemoryExhaustionEnd() {
  if (spare_memory == nullptr) spare_memory = new (std::nothrow) char[kReserveBytes];
  std::set_new_handler(OnAllocationFailure);
}

void EndRunOutOfMemory() {
  // A second failure on the way out is not caught again: it aborts rather
  // than coming back here.
  std::set_new_handler(nullptr);
  delete[] spare_memory;
  spare_memory = nullptr;
  EndRunWithMessage(kDosNotEnoughMemory, std::strerror(ENOMEM));
}
