#pragma once
// One read of the bytes a terminal or a pipe has sent, for the faces that
// take keys from standard input.

#include <string>

enum class InputRead {
  kBytes,    // bytes were appended
  kNothing,  // a signal interrupted the read, or nothing was ready
  kEnded,    // the input has ended: a read of 0, or a failure (EIO after a hang-up)
};

// Appends what one read of descriptor `fd` gives (up to 4 KiB) to `input`.
InputRead AppendInput(int fd, std::string& input);
