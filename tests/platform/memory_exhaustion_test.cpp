// The allocator's failure handler ends the run as a system failure.

#include "console/memory_exhaustion.h"

#include <gtest/gtest.h>

#include <new>

#include "dos/dos_files.h"
#include "dos/file_system.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/test_console.h"

namespace {

// The handler is fetched and called directly, so no memory has to run out.
TEST(MemoryExhaustion, FailedAllocationEndsWithError8AndTheReportInPlace) {
  MemoryFileSystem memory;
  SetFileSystem(&memory);
  TestConsole console;
  InstallMemoryExhaustionEnd();
  TextFile report;
  ASSERT_EQ(CreateTextFile(report, "XFERBY.TXT"), 0);
  ASSERT_EQ(WriteTextFile(report, "partial"), 0);
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr) << "nothing is called when memory runs out";
  EXPECT_RUN_ENDS(kDosNotEnoughMemory, handler());
  // The text is already in the file system here, before CloseTextFile runs.
  EXPECT_EQ(memory.FileBytes("XFERBY.TXT"), "partial");
  EXPECT_EQ(std::get_new_handler(), nullptr) << "a second failure would come back to the handler";
  // The ended run left no handler set, so it is installed again for whatever runs later in this
  // process.
  InstallMemoryExhaustionEnd();
  CloseTextFile(report);
  SetFileSystem(nullptr);
}

}  // namespace
