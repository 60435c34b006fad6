#pragma once
// The operating-system seam under the DOS file services. Every byte the
// program reads or writes passes through the current FileSystem, so tests
// and fuzz targets can swap in an in-memory one or make a chosen call fail.
// Every call returns 0 on success or an errno value.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/failure_reason.h"

enum class FileAccess { Read, Write, ReadWrite };

// Whether `err` says the process or the system is out of descriptors or
// memory: nothing about the file, and every later open would fail alike.
inline bool LacksResources(int err) { return err == EMFILE || err == ENFILE || err == ENOMEM; }


class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing regular file named by a DOS name (already cut to 79
  // characters). Anything that is not a regular file fails with
  // kNotARegularFile without being opened; a file this run writes fails
  // with kIsTheRunsOutput.
  virtual int Open(const std::string& dos_name, FileAccess access, int* handle) = 0;
  // Creates the file that is to become `dos_name`: a new, empty file of the
  // run's own beside it, created exclusively and never through a link.
  // Nothing at `dos_name` is touched until Publish. Fails with EISDIR when
  // `dos_name` is a directory, which cannot be replaced.
  virtual int Create(const std::string& dos_name, int* handle) = 0;
  // Puts the file created for `handle` in place under its name, replacing
  // whatever is there (a link is replaced, never followed). The handle
  // stays open; publishing twice is harmless.
  virtual int Publish(int handle) = 0;
  // Reads up to `want` bytes; *got is 0 only at the end of the file, and
  // may be less than `want` where the file ended for now.
  virtual int Read(int handle, uint8_t* buffer, size_t want, size_t* got) = 0;
  // Writes all `size` bytes or fails.
  virtual int Write(int handle, const uint8_t* data, size_t size) = 0;
  virtual int Size(int handle, int64_t* size) = 0;
  virtual int Seek(int handle, int64_t offset) = 0;
  virtual int Close(int handle) = 0;
};

// The file system in use: the real one unless a test installed another.
FileSystem& CurrentFileSystem();
// Installs `fs` (not owned); nullptr puts the real file system back.
void SetFileSystem(FileSystem* fs);
// The real file system of this host.
FileSystem& HostFileSystem();
