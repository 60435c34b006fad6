#pragma once
// The DOS file services the program is written against: the process-wide
// open-mode byte, files of fixed-size records, untyped opens, and the report
// text file. Results are DOS error numbers (0 = success), tested by the
// caller right after each call.

#include <cstdint>
#include <memory>
#include <string>

// The open-mode byte of the DOS open call: bits 0-2 the access (0 read,
// 1 write, 2 read and write), bits 4-6 sharing, bit 7 inheritance. The
// sharing bits take no lock on POSIX. Starts at 2.
extern uint8_t FileMode;

// DOS error numbers the program can end with.
constexpr int kDosGeneralFailure = 1;
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosNotEnoughMemory = 8;
constexpr int kDosSeekError = 25;
constexpr int kDosWriteFault = 29;
constexpr int kDosReadFault = 30;
constexpr int kDosDiskFull = 101;
constexpr int kDosDiskReadError = 100;  // a read that came back short

// errno to DOS error number; EIO differs between reads and writes.
int DosErrorFromErrno(int err, bool writing);

// The major DOS version: 5 on POSIX unless a test set another.
int DosMajorVersion();
void SetDosMajorVersionForTest(int major);  // 0 restores the default

// A file of fixed-size records, read through a buffer. The file's size is
// asked anew whenever less than one whole record is buffered, so records
// another process appends are still seen, and a file cut below the position
// ends as a test of the position against the current size would end it.
struct RecordFile {
  int handle = -1;
  uint32_t record_size = 0;
  std::string name;           // the DOS name as opened (cut to 79)
  int64_t position = 0;       // byte offset of the next record
  int64_t buffer_offset = 0;  // the file offset buffer[0] stands for (may be before 0)
  size_t buffer_length = 0;   // buffer[i] is file byte buffer_offset + i, for i below this
  std::unique_ptr<uint8_t[]> buffer;
  int last_errno = 0;         // the system's reason for the last failure
  int deferred_errno = 0;     // a failed read the end-of-file test made, for the next read to report
};

// Opens an existing file with the access bits of FileMode.
int OpenRecordFile(RecordFile& file, const std::string& dos_name, uint32_t record_size);
// Opens for reading whatever FileMode says (the existence test).
int OpenRecordFileForReading(RecordFile& file, const std::string& dos_name,
                             uint32_t record_size);
// Whether the last open of `file` failed for lack of resources (too many
// open files in the process or the system, no memory) rather than for
// anything about the file itself.
bool OpenFailedForLackOfResources(const RecordFile& file);
// Reads the next whole record; a short read fails with kDosDiskReadError.
int ReadRecord(RecordFile& file, uint8_t* record);
// The same read without a copy: `*record` points at the record inside the
// file's buffer and stays valid until the next call on `file`. The common
// case, a whole record already buffered, is inline.
inline int ReadRecordInPlace(RecordFile& file, const uint8_t** record);
// Takes every whole record already buffered after the position, as that
// many ReadRecordInPlace calls would, without a call per record: they
// follow each other from `*first`, which stays valid until the next call on
// `file`. Returns their number (0 when no whole record is buffered); the
// file system is not asked.
inline size_t TakeBufferedRecords(RecordFile& file, const uint8_t** first);
// The whole records buffered after the position, left where they are: a
// look ahead that moves nothing and asks the file system nothing. They
// follow each other from `*first`, valid until the next call on `file`.
inline size_t PeekBufferedRecords(const RecordFile& file, const uint8_t** first);
// Moves to record `index`.
int SeekRecord(RecordFile& file, int64_t index);
// The file's current size in whole records.
int FileSizeInRecords(RecordFile& file, int64_t* records);
// Whether the position has reached the file's current size. While a whole
// record is buffered the answer is no, inline. With part of a record
// buffered the rest is read first: a whole record read shows the file goes
// on, as a size query would. Otherwise the size is asked.
inline int AtEndOfFile(RecordFile& file, bool* at_end);
int CloseRecordFile(RecordFile& file);

// The slow halves of the inline calls above: a refill, a size query.
int RefillAndReadRecordInPlace(RecordFile& file, const uint8_t** record);
int AskedAtEndOfFile(RecordFile& file, bool* at_end);

// These run once per record of every listing, so their common case must
// cost no call.
inline int ReadRecordInPlace(RecordFile& file, const uint8_t** record) {
  size_t offset = static_cast<size_t>(file.position - file.buffer_offset);
  if (file.buffer_length >= offset + file.record_size) {
    *record = file.buffer.get() + offset;
    file.position += file.record_size;
    return 0;
  }
  return RefillAndReadRecordInPlace(file, record);
}

inline size_t PeekBufferedRecords(const RecordFile& file, const uint8_t** first) {
  size_t offset = static_cast<size_t>(file.position - file.buffer_offset);
  *first = file.buffer.get() + offset;
  return file.buffer_length > offset ? (file.buffer_length - offset) / file.record_size : 0;
}

inline size_t TakeBufferedRecords(RecordFile& file, const uint8_t** first) {
  size_t count = PeekBufferedRecords(file, first);
  file.position += static_cast<int64_t>(count * file.record_size);
  return count;
}

inline int AtEndOfFile(RecordFile& file, bool* at_end) {
  if (file.buffer_offset + static_cast<int64_t>(file.buffer_length) >= file.position + file.record_size) {
    *at_end = false;
    return 0;
  }
  return AskedAtEndOfFile(file, at_end);
}

// A text file the program writes (the report), buffered. It is written to
// a new file of the run's own and takes its name when closed or when the
// run ends, whichever comes first, so a link or another file at that name is
// replaced, never written through, and an earlier file of that name stays
// whole until then. Every end of the run flushes every open text file and
// puts it in place, so nothing written is lost.
struct TextFile {
  int handle = -1;
  std::string name;
  std::string pending;        // bytes not yet handed to the file system
  int last_errno = 0;
  TextFile() = default;
  // A file still open when it goes out of scope (a test's end of the run
  // unwinds the stack past it) leaves the list of files ended with the run.
  ~TextFile();
};

// Notes the file now at `dos_name` (the name a text file is to be created
// under) as an output of the run: no host file that is that file is opened
// from then on (platform/output_guard.h).
void GuardTextFileName(const std::string& dos_name);
// Fails with DOS error 1, EISDIR in `last_errno`, when `dos_name` is a
// directory.
int CreateTextFile(TextFile& file, const std::string& dos_name);
// Buffers `bytes`; a full buffer is handed on, so this can fail as a write.
int WriteTextFile(TextFile& file, const std::string& bytes);
// Hands the buffered bytes to the file system (a write failure).
int FlushTextFile(TextFile& file);
// Puts the file in place under its name and closes it, without flushing
// first: call FlushTextFile before it, so that a failed write and a failed
// close can be told apart. A failed rename fails the close.
int CloseTextFile(TextFile& file);
// Hands every open text file's buffered bytes to the file system and puts
// each in place under its name. Returns the first failure and, through the
// pointers, its file and errno.
int FinishOpenTextFiles(std::string* failed_name, int* failed_errno);
