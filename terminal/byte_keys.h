#pragma once
// Keys as the bytes of an input descriptor, one key code a byte: a line
// feed is Enter (13), and a 0 byte with the byte after it is one extended
// key, which is not waiting until both have come (they may arrive in
// separate reads). Used by the faces that read standard input as it comes.

#include <cstdint>
#include <string>

class ByteKeys {
 public:
  explicit ByteKeys(int fd) : fd_(fd) {}

  // Whether a whole key is buffered; reads what is ready, never blocks.
  bool KeyWaiting();
  // The next key code; 0 when none is waiting.
  uint8_t ReadKeyByte();
  // Blocks until a key is waiting or a signal arrives; false once the input
  // has ended (or failed) with no key left.
  bool WaitForKey();
  // Line feeds received so far (a terminal in line mode has echoed each).
  uint64_t LinesRead() const { return lines_read_; }

 private:
  // The buffered bytes hold a whole key.
  bool WholeKeyBuffered() const;
  void Fill();

  int fd_;
  std::string input_;
  size_t next_ = 0;
  bool ended_ = false;
  bool after_zero_ = false;  // the next byte is the second code of an extended key
  uint64_t lines_read_ = 0;
};
