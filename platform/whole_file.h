#pragma once
// Reading a small file of the sysop's whole (a bulletin's header or
// footer art), by its host path as typed.

#include <string>

// The bytes of the regular file at `path` into *bytes. Returns 0 or an
// errno: EISDIR or EINVAL for what is not a regular file (nothing waits on
// a FIFO), EFBIG for one larger than `limit` bytes.
int ReadWholeFile(const std::string& path, size_t limit, std::string* bytes);
