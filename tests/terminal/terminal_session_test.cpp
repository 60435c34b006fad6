// The harness itself: what a test types reaches the program whole.
#include "tests/terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t Occurrences(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
  return count;
}

std::string LongLine(size_t length) {
  std::string line;
  for (size_t i = 0; line.size() < length; ++i) line += "word" + std::to_string(i) + ' ';
  line.resize(length);
  return line;
}

// A line far longer than libvterm's output buffer: the terminal echoes all
// of it, and the program reads all of it at Enter.
TEST(TerminalSessionHarness, TypesALongLineWhole) {
  TerminalSession t;
  ASSERT_TRUE(t.Start("/bin/cat", {}));
  std::string line = LongLine(600);
  t.Type(line + "\r");
  EXPECT_TRUE(t.WaitFor([&] { return Occurrences(t.RawOutput(), line) == 2; }))
      << "echoed and read back " << Occurrences(t.RawOutput(), line) << " times";
}

// More keys than the terminal's input queue holds while the program reads
// none: the writes that do not fit are continued once it reads again.
TEST(TerminalSessionHarness, KeysBeyondAFullInputQueueAreWaitedFor) {
  TerminalSession t;
  ASSERT_TRUE(t.Start("/bin/sh", {"-c", "stty raw -echo; echo ready; sleep 1; exec cat"}));
  ASSERT_TRUE(t.WaitFor([&] { return t.RawOutput().find("ready") != std::string::npos; }));
  std::string keys = LongLine(20000);
  t.Type(keys);
  EXPECT_TRUE(t.WaitFor([&] { return t.RawOutput().find(keys) != std::string::npos; }))
      << t.RawOutput().size() << " bytes came back";
}

}  // namespace
