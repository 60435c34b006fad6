/*
 * Routes the console's global face, hooks and output log to one TestConsole for its lifetime, then
 * unhooks them in reverse order. Only one should live at a time, as the list of delays is shared
 * too.
 */
#include "tests/support/test_console.h"

#include "console/console.h"
#include "console/run_end.h"
#include "dos/dos_files.h"
#include "platform/clock.h"

namespace {

std::vector<int> delays;

void RecordDelay(int ms) { delays.push_back(ms); }
void ThrowRunEnded(int code) { throw RunEnded{code}; }

}  // namespace

TestConsole::TestConsole(std::string keys) : keys_(std::move(keys)) {
  ResetScreen(TheScreen());
  FileMode = 2;
  // Cleared here and not in the destructor, so Delays() still answers after the console is gone.
  delays.clear();
  SetFace(this);
  SetEndRunHook(ThrowRunEnded);
  SetConsoleEnd(EndRunOnBreakOrSignal);
  SetDelayHook(RecordDelay);
  SetConsoleOutputLog(&output_);
}

TestConsole::~TestConsole() {
  SetConsoleOutputLog(nullptr);
  SetDelayHook(nullptr);
  SetConsoleEnd(nullptr);
  SetEndRunHook(nullptr);
  SetFace(nullptr);
}

std::string TestConsole::Text() const { return ScreenText(TheScreen()); }

const std::vector<int>& TestConsole::Delays() { return delays; }

uint8_t TestConsole::ReadKeyByte() {
  if (next_ >= keys_.size()) return 0;
  return static_cast<uint8_t>(keys_[next_++]);
}
