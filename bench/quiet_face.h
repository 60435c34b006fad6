#pragma once
// A console face that draws nothing and has no keys: the report phase runs
// against the screen model alone, as it does under the scripted face.

#include "platform/console_face.h"

class QuietFace : public ConsoleFace {
 public:
  void ScreenChanged(const Screen&) override {}
  void DrawNow(const Screen&) override {}
  bool KeyWaiting() override { return false; }
  uint8_t ReadKeyByte() override { return 0; }
  bool WaitForKey() override { return false; }
  void Bell() override {}
  void Restore() override {}
  void ShowFinalText(const Screen&) override {}
};
