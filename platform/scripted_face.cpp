// The scripted face: keys are the bytes of standard input, nothing is drawn
// during the run, and the screen's text goes to standard output at the end.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console_face.h"
#include "platform/signals.h"
#include "platform/std_streams.h"

namespace {

// Bytes wait in input_ from next_ on. ended_ is never cleared once set, and bytes already buffered
// are still handed out after it is.
class ScriptedFace : public ConsoleFace {
 public:
  void ScreenChanged(const Screen&) override {}
  void DrawNow(const Screen&) override {}

  bool KeyWaiting() override {
    if (next_ < input_.size()) return true;
    if (ended_) return false;
    struct pollfd fd = {STDIN_FILENO, POLLIN, 0};
    // The zero timeout makes this a check without a wait. At the end of the input poll reports the
    // descriptor too, and the read of 0 bytes in Fill then sets ended_.
    if (::poll(&fd, 1, 0) > 0) Fill();
    return next_ < input_.size();
  }

  uint8_t ReadKeyByte() override {
    if (!KeyWaiting()) return 0;
    uint8_t byte = static_cast<uint8_t>(input_[next_++]);
    bool second_code = after_zero_;
    // The byte after a 0 is passed on as it is: 0, 10 gives 0 then 10, while a lone 10 gives 13. A
    // 0 in second place does not open another pair.
    after_zero_ = byte == 0 && !second_code;
    // LF is Enter, so `printf 'H\nJOHN DOE\n'` answers both prompts.
    if (byte == 10 && !second_code) return 13;
    return byte;
  }

  bool WaitForKey() override {
    if (KeyWaiting()) return true;
    if (ended_) return false;
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
    // True here means look again, not that a key is there: a signal can end the wait with nothing
    // to read.
    if (n < 0) return errno == EINTR;
    if (fds[1].revents & POLLIN) DrainSignalWake();
    if (fds[0].revents) Fill();
    return !ended_ || next_ < input_.size();
  }

  void Bell() override {}
  void Restore() override {}

  int ShowFinalText(const Screen& screen) override {
    std::string text = ScreenText(screen);
    return WriteStandardOutput(text.data(), text.size());
  }

 private:
  void Fill() {
    if (next_ == input_.size()) {
      input_.clear();
      next_ = 0;
    }
    char buffer[4096];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0)
      input_.append(buffer, static_cast<size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      ended_ = true;
  }

  std::string input_;
  size_t next_ = 0;
  bool ended_ = false;
  bool after_zero_ = false;
};

ScriptedFace scripted_face;

}  // namespace

ConsoleFace* CreateScriptedFace() { return &scripted_face; }
