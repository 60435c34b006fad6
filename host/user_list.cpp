#include "host/user_list.h"

#include "dos/share_mode.h"
#include "host/user_record.h"

int OpenUserList(RecordFile& file, const Text& user_list_dir) {
  return OpenSharedRecordFile(file, user_list_dir + "USER.LST", kUserRecordBytes);
}

int HighestUserNumber(RecordFile& file, int32_t* highest) {
  int64_t records = 0;
  if (int err = FileSizeInRecords(file, &records); err != 0) return err;
  *highest = static_cast<int32_t>(records - 1);
  return 0;
}

int ReadUserHandle(RecordFile& file, int32_t number, Text* handle, bool* seek_failed) {
  *seek_failed = false;
  if (int err = SeekRecord(file, number); err != 0) {
    *seek_failed = true;
    return err;
  }
  UserRecord user;
  if (int err = ReadRecord(file, user.bytes); err != 0) return err;
  // Listing entries are matched on their upper-cased uploader field, so a
  // handle stored in mixed case must be upper-cased to be found at all.
  *handle = UpperCase(UserHandle(user));
  return 0;
}
