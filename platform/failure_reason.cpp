// The text of a failure's reason: the system's, or the program's own.

#include "platform/failure_reason.h"

#include <cstring>

const char* FailureReason(int err) {
  switch (err) {
    case kNotARegularFile: return "not a regular file";
    case kIsTheRunsOutput: return "it is the output of this run";
    case kIsABlockDevice: return "a block device, which is never written";
    case kFileShrank: return "the file became shorter while it was read";
    default: return std::strerror(err);
  }
}
