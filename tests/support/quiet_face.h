#pragma once
// A console face that draws nothing and has no keys: the program runs
// against the screen model alone (benchmarks, fuzz targets). A prompt that
// waits sees the end of input, which the console takes as a break.

#include "terminal/console_face.h"

class QuietFace : public ConsoleFace {
 public:
  void ScreenChanged(const Screen&) override {}
  void DrawNow(const Screen&) override {}
  bool KeyWaiting() override { return false; }
  uint8_t ReadKeyByte() override { return 0; }
  bool WaitForKey() override { return false; }
  void Bell() override {}
  void Restore() override {}
  int ShowFinalText(const Screen&) override { return 0; }
};
