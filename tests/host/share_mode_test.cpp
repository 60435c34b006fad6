/*
 * Checks how SetShareMode turns a share mode into the FileMode byte used for later opens. Sharing
 * bits are set from DOS 3 on, and earlier versions get the access bits alone. The DOS version and
 * FileMode are both globals, so TearDown resets them.
 */
#include "dos/share_mode.h"

#include <gtest/gtest.h>

#include "dos/dos_files.h"

namespace {

class ShareModeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetDosMajorVersionForTest(0);
    FileMode = 2;
  }
};

struct ModeCase {
  uint8_t mode;
  uint8_t before_dos3;
  uint8_t dos3_or_later;
};

// The older value is the newer one without its sharing bits: 0x41 becomes 0x01 and 0x20 becomes
// 0x00.
constexpr ModeCase kTable[] = {
    {ShareReadDenyWrite, 0x00, 0x20},
    {ShareWriteExclusive, 0x01, 0x11},
    {ShareDefault, 0x02, 0x02},
    {ShareReadDenyNone, 0x00, 0x40},
    {ShareWriteDenyNone, 0x01, 0x41},
};

TEST_F(ShareModeTest, SetsTheOpenModeByteOfTheDosVersion) {
  for (int version : {2, 3, 5}) {
    SetDosMajorVersionForTest(version);
    for (const ModeCase& c : kTable) {
      // No row expects 0xFF, so a call that sets nothing is caught.
      FileMode = 0xFF;
      SetShareMode(c.mode);
      EXPECT_EQ(FileMode, version >= 3 ? c.dos3_or_later : c.before_dos3)
          << "mode " << int(c.mode) << " on DOS " << version;
    }
  }
}

// A version remembered from the first call would give 0x40 again.
TEST_F(ShareModeTest, AsksTheVersionOnEveryCall) {
  SetDosMajorVersionForTest(5);
  SetShareMode(ShareReadDenyNone);
  EXPECT_EQ(FileMode, 0x40);
  SetDosMajorVersionForTest(2);
  SetShareMode(ShareReadDenyNone);
  EXPECT_EQ(FileMode, 0x00);
}

TEST_F(ShareModeTest, ModesFiveAndAboveLeaveTheOpenModeAsItWas) {
  for (int version : {2, 5}) {
    SetDosMajorVersionForTest(version);
    for (uint8_t before : {uint8_t{0x02}, uint8_t{0x40}, uint8_t{0x77}}) {
      for (int mode = 5; mode <= 255; ++mode) {
        FileMode = before;
        SetShareMode(static_cast<uint8_t>(mode));
        ASSERT_EQ(FileMode, before) << "mode " << mode << " on DOS " << version;
      }
    }
  }
}

TEST_F(ShareModeTest, DefaultVersionIsFive) {
  EXPECT_EQ(DosMajorVersion(), 5);
  SetDosMajorVersionForTest(2);
  EXPECT_EQ(DosMajorVersion(), 2);
  // Zero is no version: it brings back the default.
  SetDosMajorVersionForTest(0);
  EXPECT_EQ(DosMajorVersion(), 5);
}

}  // namespace
