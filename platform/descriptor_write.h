#pragma once
// Writing every byte to a descriptor, through interruptions and short writes.

#include <cstddef>

// Returns 0 or the errno of the failed write.
int WriteAllToDescriptor(int fd, const char* data, size_t size);
