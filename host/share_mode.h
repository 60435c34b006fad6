#pragma once
// Selecting the open mode for the opens that follow. Versions of DOS before
// 3 have no sharing modes, so there only the access bits are set.

#include <cstdint>

enum ShareMode : uint8_t {
  ShareReadDenyWrite = 0,
  ShareWriteExclusive = 1,
  ShareDefault = 2,
  ShareReadDenyNone = 3,
  ShareWriteDenyNone = 4,
};

// Sets FileMode for every open until the next call. Values 5-255 change nothing.
void SetShareMode(uint8_t mode);
