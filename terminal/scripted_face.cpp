// The scripted face: keys are the bytes of standard input, nothing is drawn
// during the run, and the screen's text goes to standard output at the end.

#include <unistd.h>  // STDIN_FILENO, STDOUT_FILENO: the descriptors' numbers only

#include <string>

#include "terminal/byte_keys.h"
#include "terminal/console_face.h"
#include "terminal/screen_text.h"

namespace {

class ScriptedFace : public ConsoleFace {
 public:
  void ScreenChanged(const Screen&) override {}
  void DrawNow(const Screen&) override {}
  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  uint8_t ReadKeyByte() override { return keys_.ReadKeyByte(); }
  bool WaitForKey() override { return keys_.WaitForKey(); }
  void Bell() override {}
  void Restore() override {}

  int ShowFinalText(const Screen& screen) override {
    return WriteFinalScreenText(screen);
  }

 private:
  ByteKeys keys_{STDIN_FILENO};
};

ScriptedFace scripted_face;

}  // namespace

ConsoleFace* CreateScriptedFace() { return &scripted_face; }
