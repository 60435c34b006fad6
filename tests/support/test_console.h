#pragma once
// A console for in-process tests: keys from a string, delays recorded
// instead of slept, and an end of the run that throws RunEnded instead of
// exiting, so a test can look at the screen and files afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_end.h"
#include "terminal/console_face.h"

struct RunEnded {
  int exit_code;
};

class TestConsole : public ConsoleFace {
 public:
  // Resets the screen model and the open mode, installs this face, the
  // throwing end of run and the delay recorder.
  explicit TestConsole(std::string keys = "");
  ~TestConsole() override;

  void AddKeys(const std::string& keys) { keys_ += keys; }
  // The screen's text as the end of the run shows it.
  std::string Text() const;
  // Every byte written to the console so far.
  const std::string& Output() const { return output_; }
  static const std::vector<int>& Delays();
  int Bells() const { return bells_; }
  bool KeysLeft() const { return next_ < keys_.size(); }

  void ScreenChanged(const Screen&) override {}
  void DrawNow(const Screen&) override { ++draws_; }
  bool KeyWaiting() override { return next_ < keys_.size(); }
  uint8_t ReadKeyByte() override;
  // No more keys: the prompt would wait for ever, which the console treats
  // as a break.
  bool WaitForKey() override { return KeyWaiting(); }
  void Bell() override { ++bells_; }
  void Restore() override {}
  int ShowFinalText(const Screen&) override { return 0; }

 private:
  std::string keys_;
  size_t next_ = 0;
  std::string output_;
  int bells_ = 0;
  int draws_ = 0;
};

// Runs `statement`, which must end the run with `code`.
#define EXPECT_RUN_ENDS(code, statement)                                   \
  do {                                                                     \
    bool ended_ = false;                                                   \
    try {                                                                  \
      statement;                                                           \
    } catch (const RunEnded& e) {                                          \
      ended_ = true;                                                       \
      EXPECT_EQ(e.exit_code, (code)) << "exit code of " #statement;        \
    }                                                                      \
    EXPECT_TRUE(ended_) << #statement " returned instead of ending the run"; \
  } while (0)
