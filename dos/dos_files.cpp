// The DOS file services over the current FileSystem.

#include "dos/dos_files.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "dos/dos_path.h"
#include "dos/file_system.h"
#include "platform/failure_reason.h"
#include "platform/output_guard.h"

uint8_t FileMode = 2;

namespace {

constexpr size_t kReadBufferSize = 64 * 1024;
constexpr size_t kPageSize = 4096;

int dos_version_override = 0;
std::vector<TextFile*> open_text_files;


// A failed call on a file: the reason kept, its DOS error returned (a
// text file is written, a record file read).
int Failed(RecordFile& file, int err) {
  file.last_errno = err;
  return DosErrorFromErrno(err, false);
}
int Failed(TextFile& file, int err) {
  file.last_errno = err;
  return DosErrorFromErrno(err, true);
}

// The file's current size in bytes.
int AskSize(RecordFile& file, int64_t* size) {
  int err = CurrentFileSystem().Size(file.handle, size);
  return err != 0 ? Failed(file, err) : 0;
}

int OpenWithAccess(RecordFile& file, const std::string& dos_name, uint32_t record_size,
                   FileAccess access) {
  file = RecordFile{};
  file.name = CutDosName(dos_name);
  file.record_size = record_size;
  int handle = -1;
  if (int err = CurrentFileSystem().Open(file.name, access, &handle); err != 0) return Failed(file, err);
  file.handle = handle;
  return 0;
}

// Makes one whole record from `file.position` available in the buffer when
// the file holds one, reading more once the buffered bytes are used up.
// Returns an errno; *available is the number of bytes buffered from the
// position on.
//
// The buffer is a carry area, where the unread tail of the last read (less
// than a record) is moved, followed by the read area. The read area starts
// at the same offset within a page as the file offset it is read from, so
// the system copies whole pages to page-aligned memory: as fast as a plain
// 64 KiB read into a fresh buffer, which a read right after a moved tail
// is not.
int FillBuffer(RecordFile& file, size_t* available) {
  const size_t need = file.record_size;
  int64_t end = file.buffer_offset + static_cast<int64_t>(file.buffer_length);
  size_t have = static_cast<size_t>(end - file.position);
  if (have >= need) {
    *available = have;
    return 0;
  }
  // A read the end-of-file test made failed: this is the read that reports it.
  if (file.deferred_errno != 0) {
    int err = file.deferred_errno;
    file.deferred_errno = 0;
    *available = have;
    return err;
  }
  const size_t read_size = std::max(kReadBufferSize, need);
  if (!file.buffer) file.buffer.reset(new uint8_t[need + kPageSize + read_size]);
  uint8_t* base = file.buffer.get();
  uintptr_t carry_end = reinterpret_cast<uintptr_t>(base) + need;
  size_t start = need + (static_cast<uintptr_t>(end) - carry_end) % kPageSize;
  if (have > 0) std::memmove(base + start - have, base + (file.position - file.buffer_offset), have);
  file.buffer_offset = end - static_cast<int64_t>(start);
  file.buffer_length = start;
  const size_t limit = start + read_size;
  int err = 0;
  while (have < need) {
    size_t got = 0;
    err = CurrentFileSystem().Read(file.handle, base + file.buffer_length, limit - file.buffer_length, &got);
    file.buffer_length += got;
    have += got;
    if (err != 0 || got == 0) break;
  }
  *available = have;
  return err;
}

}  // namespace

int DosErrorFromErrno(int err, bool writing) {
  switch (err) {
    case 0: return 0;
    case kNotARegularFile:  // as a missing file does
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosTooManyOpenFiles;
    case kIsTheRunsOutput:  // as a refused file does
    case EACCES:
    case EPERM:
    case EROFS: return kDosAccessDenied;
    case EBADF: return kDosInvalidHandle;
    case ENOMEM: return kDosNotEnoughMemory;
    case ESPIPE:
    case EINVAL: return kDosSeekError;
    case EIO: return writing ? kDosWriteFault : kDosReadFault;
    case ENOSPC: return kDosDiskFull;
    default: return kDosGeneralFailure;
  }
}

int DosMajorVersion() { return dos_version_override != 0 ? dos_version_override : 5; }
void SetDosMajorVersionForTest(int major) { dos_version_override = major; }

int OpenRecordFile(RecordFile& file, const std::string& dos_name, uint32_t record_size) {
  FileAccess access;
  switch (FileMode & 0x07) {
    case 0: access = FileAccess::Read; break;
    case 1: access = FileAccess::Write; break;
    case 2: access = FileAccess::ReadWrite; break;
    default:  // DOS refuses an invalid access code
      file = RecordFile{};
      file.name = CutDosName(dos_name);
      file.last_errno = EINVAL;
      return 12;  // invalid access code
  }
  return OpenWithAccess(file, dos_name, record_size, access);
}

int OpenRecordFileForReading(RecordFile& file, const std::string& dos_name, uint32_t record_size) {
  return OpenWithAccess(file, dos_name, record_size, FileAccess::Read);
}

bool OpenFailedForLackOfResources(const RecordFile& file) {
  return file.handle < 0 && LacksResources(file.last_errno);
}

int RefillAndReadRecordInPlace(RecordFile& file, const uint8_t** record) {
  size_t available = 0;
  if (int err = FillBuffer(file, &available); err != 0) return Failed(file, err);
  if (available < file.record_size) {
    file.last_errno = EIO;
    return kDosDiskReadError;
  }
  *record = file.buffer.get() + (file.position - file.buffer_offset);
  file.position += file.record_size;
  return 0;
}

int ReadRecord(RecordFile& file, uint8_t* record) {
  const uint8_t* in_buffer = nullptr;
  int err = ReadRecordInPlace(file, &in_buffer);
  if (err == 0) std::memcpy(record, in_buffer, file.record_size);
  return err;
}

int SeekRecord(RecordFile& file, int64_t index) {
  int64_t offset = index * static_cast<int64_t>(file.record_size);
  int err = index < 0 ? EINVAL : CurrentFileSystem().Seek(file.handle, offset);
  if (err != 0) return Failed(file, err);
  file.position = offset;
  file.buffer_offset = offset;
  file.buffer_length = 0;
  file.deferred_errno = 0;
  return 0;
}

int FileSizeInRecords(RecordFile& file, int64_t* records) {
  int64_t size = 0;
  if (int err = AskSize(file, &size); err != 0) return err;
  *records = size / file.record_size;
  return 0;
}

// Called by AtEndOfFile once less than a whole record is buffered.
int AskedAtEndOfFile(RecordFile& file, bool* at_end) {
  const int64_t buffered_end = file.buffer_offset + static_cast<int64_t>(file.buffer_length);
  // The tail of a read that ended inside a record: the read of its rest,
  // due next anyway, answers for the size query whenever it brings the
  // whole record. Its failure waits for the read of the record, where a
  // read without this test would have met it.
  if (buffered_end > file.position && file.deferred_errno == 0) {
    size_t available = 0;
    int err = FillBuffer(file, &available);
    if (err != 0) file.deferred_errno = err;
    if (err == 0 && available >= file.record_size) {
      *at_end = false;
      return 0;
    }
  }
  int64_t size = 0;
  if (int err = AskSize(file, &size); err != 0) return err;
  *at_end = file.position >= size;
  return 0;
}

int CloseRecordFile(RecordFile& file) {
  int err = CurrentFileSystem().Close(file.handle);
  file.handle = -1;
  file.buffer.reset();
  file.buffer_length = 0;
  return err != 0 ? Failed(file, err) : 0;
}

void GuardTextFileName(const std::string& dos_name) {
  std::string path;
  if (OwnNameToHostPath(dos_name, &path)) GuardOutputPath(path);
}

int CreateTextFile(TextFile& file, const std::string& dos_name) {
  file.name = CutDosName(dos_name);
  file.pending.clear();
  int handle = -1;
  if (int err = CurrentFileSystem().Create(file.name, &handle); err != 0) return Failed(file, err);
  file.handle = handle;
  open_text_files.push_back(&file);
  return 0;
}

int FlushTextFile(TextFile& file) {
  if (file.pending.empty() || file.handle < 0) return 0;
  int err = CurrentFileSystem().Write(file.handle, reinterpret_cast<const uint8_t*>(file.pending.data()),
                                      file.pending.size());
  file.pending.clear();
  return err != 0 ? Failed(file, err) : 0;
}

namespace {

void Forget(TextFile& file) { std::erase(open_text_files, &file); }

}  // namespace

TextFile::~TextFile() { Forget(*this); }

int WriteTextFile(TextFile& file, const std::string& bytes) {
  file.pending += bytes;
  if (file.pending.size() >= kReadBufferSize) return FlushTextFile(file);
  return 0;
}

int CloseTextFile(TextFile& file) {
  Forget(file);
  file.pending.clear();
  int err = CurrentFileSystem().Publish(file.handle);
  int close_err = CurrentFileSystem().Close(file.handle);
  if (err == 0) err = close_err;
  file.handle = -1;
  return err != 0 ? Failed(file, err) : 0;
}

int FinishOpenTextFiles(std::string* failed_name, int* failed_errno) {
  int first = 0;
  for (TextFile* file : open_text_files) {
    int err = FlushTextFile(*file);
    // Put in place after a failed write too: it holds every byte written.
    if (int published = CurrentFileSystem().Publish(file->handle); err == 0 && published != 0)
      err = Failed(*file, published);
    if (err != 0 && first == 0) {
      first = err;
      *failed_name = file->name;
      *failed_errno = file->last_errno;
    }
  }
  return first;
}
