/*
 * Checks which command lines are answered with text at once and which are left to the program:
 * only a lone, exactly spelled option is answered. Handle builds an argv like main's for both
 * tests.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the strings by value because argv needs writable characters; the closing null is not part
// of the count passed.
bool Handle(std::vector<std::string> args, std::string* output) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return HandleInformationOptions(static_cast<int>(args.size()), argv.data(), output);
}

TEST(InformationOptions, VersionAndHelpAloneAreAnsweredAtOnce) {
  std::string out;
  ASSERT_TRUE(Handle({"--version"}, &out));
  EXPECT_EQ(out, "xferby 1.0\n");
  for (const char* help : {"--help", "-h"}) {
    out.clear();
    ASSERT_TRUE(Handle({help}, &out)) << help;
    EXPECT_EQ(out.rfind("Usage: xferby DIRECTORY\n", 0), 0u) << help;
    EXPECT_NE(out.find("XFERBY_DRIVE_"), std::string::npos) << "names the drive variables";
    EXPECT_NE(out.find("XFERBY.TXT"), std::string::npos) << "says where the report goes";
  }
}

TEST(InformationOptions, EverythingElseIsTheProgramsOwnCommandLine) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"C:\\BBS"},
      {"--version", "C:\\BBS"},  // two arguments: the usage screen
      {"C:\\BBS", "--help"},
      {"--VERSION"},
      {"-H"},
      {"-help"},
  };
  for (const auto& args : cases) {
    // A marker rather than an empty string, so that even clearing the output on refusal would
    // show.
    std::string out = "untouched";
    EXPECT_FALSE(Handle(args, &out)) << (args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(out, "untouched");
  }
}

}  // namespace
