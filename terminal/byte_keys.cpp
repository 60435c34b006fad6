#include "terminal/byte_keys.h"

#include <algorithm>
#include <cerrno>

#include "platform/input_read.h"
#include "platform/signals.h"
#include "terminal/key_codes.h"
#include "terminal/terminal_device.h"

bool ByteKeys::WholeKeyBuffered() const {
  size_t left = input_.size() - next_;
  if (left == 0) return false;
  if (after_zero_) return true;  // the second code of a key already begun
  // A 0 waits for its second code, unless nothing more can come.
  return input_[next_] != 0 || left >= 2 || ended_;
}

bool ByteKeys::KeyWaiting() {
  if (WholeKeyBuffered()) return true;
  if (ended_) return false;
  if (InputReadyNow(fd_)) Fill();
  return WholeKeyBuffered();
}

uint8_t ByteKeys::ReadKeyByte() {
  if (!KeyWaiting()) return 0;
  uint8_t byte = static_cast<uint8_t>(input_[next_++]);
  bool second_code = after_zero_;
  after_zero_ = byte == 0 && !second_code;
  // LF is Enter, so `printf 'H\nJOHN DOE\n'` answers both prompts.
  if (byte == '\n' && !second_code) return kEnter;
  return byte;
}

bool ByteKeys::WaitForKey() {
  if (KeyWaiting()) return true;
  if (ended_) return false;
  InputWait wait = WaitForInputOrWake(fd_, -1);
  if (wait.failed) return wait.error == EINTR;  // a signal: the console looks at it
  if (wait.woken) DrainSignalWake();
  // A hang-up or an error shows as a read of 0 or a failed read: the end.
  if (wait.input) Fill();
  return !ended_ || WholeKeyBuffered();
}

void ByteKeys::Fill() {
  if (next_ == input_.size()) {
    input_.clear();
    next_ = 0;
  }
  size_t before = input_.size();
  if (AppendInput(fd_, input_) == InputRead::kEnded) ended_ = true;
  lines_read_ += static_cast<uint64_t>(std::count(input_.begin() + static_cast<std::ptrdiff_t>(before), input_.end(), '\n'));
}
