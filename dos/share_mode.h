#pragma once
// Selecting the open mode for the opens that follow. Versions of DOS before
// 3 have no sharing modes, so there only the access bits are set.

#include <cstdint>
#include <string>

#include "dos/dos_files.h"

enum ShareMode : uint8_t {
  ShareReadDenyWrite = 0,
  ShareWriteExclusive = 1,
  ShareDefault = 2,
  ShareReadDenyNone = 3,
  ShareWriteDenyNone = 4,
};

// Sets FileMode for every open until the next call. Values 5-255 change nothing.
void SetShareMode(uint8_t mode);

// Opens a host file as every host file is opened, sharing it with the
// host's own writers: ShareReadDenyNone for the open, ShareDefault again
// after it succeeds. After a failed open the sharing mode stays set.
int OpenSharedRecordFile(RecordFile& file, const std::string& dos_name, uint32_t record_size);
