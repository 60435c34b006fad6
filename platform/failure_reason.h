#pragma once
// Reasons of the program's own for a failed file operation, beside the
// system's errno values (which are all positive), and the text of either.

// Something other than a regular file (a directory, FIFO, device, socket)
// stands where a host file should be; it was not opened.
constexpr int kNotARegularFile = -1;
// The host file is one this run writes (see platform/output_guard.h).
constexpr int kIsTheRunsOutput = -2;
// A block device named as an output: never written, never replaced.
constexpr int kIsABlockDevice = -3;
// The file became shorter while it was read: what was read is not all of it.
constexpr int kFileShrank = -4;

// The text of an errno value or of one of the reasons above.
const char* FailureReason(int err);
