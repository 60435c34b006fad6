#pragma once
// Looking up a user's handle in USER.LST by user number.

#include <cstdint>

#include "dos/dos_files.h"
#include "text/text_helpers.h"

// Opens `user_list_dir` + "USER.LST" for reading, beside the running host.
// Returns the DOS error of the open (0 = opened).
int OpenUserList(RecordFile& file, const Text& user_list_dir);
// The highest user number, from the file's size now (another program may
// add users meanwhile): whole records less record 0. Returns the DOS error
// of the size query.
int HighestUserNumber(RecordFile& file, int32_t* highest);
// Reads the handle of user `number`, upper-cased as listing entries are
// matched. Returns the DOS error of the seek (`*seek_failed` set) or of
// the read.
int ReadUserHandle(RecordFile& file, int32_t number, Text* handle, bool* seek_failed);
