/*
 * Turns a ShareMode into the FileMode byte that later opens use, picking the table column by the
 * DOS major version.
 */
#include "dos/share_mode.h"

namespace {

struct ModeBytes {
  uint8_t before_dos3;
  uint8_t dos3_or_later;
};

// Indexed by ShareMode.
constexpr ModeBytes kModes[] = {
    {0x00, 0x20},  // ShareReadDenyWrite
    {0x01, 0x11},  // ShareWriteExclusive
    {0x02, 0x02},  // ShareDefault
    {0x00, 0x40},  // ShareReadDenyNone
    {0x01, 0x41},  // ShareWriteDenyNone
};

}  // namespace

void SetShareMode(uint8_t mode) {
  int major = DosMajorVersion();  // asked on every call, as the system does
  if (mode == ShareDefault) {
    FileMode = 0x02;
    return;
  }
  if (mode >= sizeof kModes / sizeof kModes[0]) return;
  // Mode 3 gives 0x00 on DOS 2 and 0x40 from DOS 3 on.
  FileMode = kModes[mode].before_dos3;
  if (major >= 3) FileMode = kModes[mode].dos3_or_later;
}

int OpenSharedRecordFile(RecordFile& file, const std::string& dos_name, uint32_t record_size) {
  SetShareMode(ShareReadDenyNone);
  int err = OpenRecordFile(file, dos_name, record_size);
  // Only success restores 0x02; a failure returns with the deny-none byte still in FileMode.
  if (err == 0) SetShareMode(ShareDefault);
  return err;
}
