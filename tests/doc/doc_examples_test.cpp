// The examples of the README and the guide, run as written on the demo BBS
// with the built commands first on PATH: the README's shell lines end as a
// finished run does, and the guide's "$ xferstat ..." examples show lines
// the command prints, in its order, so a changed option or look shows up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process_runner.h"

namespace {

const std::string kSourceDir = XFERBY_SOURCE_DIR;

// The lines of the fenced blocks whose opening fence is "```" + `kind`
// ("sh"), or of every fenced block when `kind` is empty.
std::vector<std::vector<std::string>> FencedBlocks(const std::string& text, const std::string& kind) {
  std::vector<std::vector<std::string>> blocks;
  std::istringstream lines(text);
  bool inside = false, wanted = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("```")) {
      if (!inside) {
        wanted = kind.empty() || line == "```" + kind;
        if (wanted) blocks.emplace_back();
      }
      inside = !inside;
    } else if (inside && wanted) {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

// A shell line with its comment (two blanks or more, then "#") taken off.
std::string WithoutComment(const std::string& line) {
  return std::regex_replace(line, std::regex(R"(\s{2,}#.*$)"), "");
}

// The README's shell lines that run a command without a terminal: xferstat,
// or xferby with its keys piped in (the bare dialog needs a person).
std::vector<std::string> ReadmeCommands(const std::string& readme) {
  std::vector<std::string> commands;
  for (const auto& block : FencedBlocks(readme, "sh"))
    for (const std::string& line : block) {
      const std::string command = WithoutComment(line);
      if (command.starts_with("xferstat ") || (command.starts_with("printf ") && command.find("| xferby ") != std::string::npos))
        commands.push_back(command);
    }
  return commands;
}

struct DemoBbs {
  std::string root = MakeTempDir();
  std::string bin = XferbyBinary().substr(0, XferbyBinary().rfind('/'));
  DemoBbs() {
    ProcessOptions options;
    options.args = {root};
    EXPECT_EQ(RunProcess(bin + "/make_demo_bbs", options).exit_code, 0);
  }
  ProcessResult Shell(const std::string& command) const {
    ProcessOptions options;
    options.args = {"-c", command};
    const char* path = std::getenv("PATH");
    options.env = {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")},
                   {"XFERBY_DRIVE_C", root + "/c"},
                   {"XFERBY_CONFIG", ""},
                   {"XFERBY_NO_DELAY", "1"},
                   {"LANG", "C.UTF-8"},
                   {"NO_COLOR", "1"}};
    options.cwd = root;
    return RunProcess("/bin/sh", options);
  }
};

TEST(DocExamples, ReadmeCommandsRunAsWritten) {
  const std::vector<std::string> commands = ReadmeCommands(ReadHostFile(kSourceDir + "/README.md"));
  ASSERT_GE(commands.size(), 2u) << "the README shows no command to run";
  DemoBbs bbs;
  for (const std::string& command : commands) {
    ProcessResult run = bbs.Shell(command);
    EXPECT_EQ(run.exit_code, 0) << command << "\n" << run.out << run.err;
  }
}

// Each guide block that begins "$ xferstat ..." runs that command; every
// line it shows up to the next "$" is one the command prints, in order
// ("..." stands for lines left out).
TEST(DocExamples, GuideOutputsAreWhatTheCommandsPrint) {
  const std::string guide = ReadHostFile(kSourceDir + "/doc/guide.md");
  DemoBbs bbs;
  int examples = 0;
  for (const auto& block : FencedBlocks(guide, "")) {
    for (size_t i = 0; i < block.size(); ++i) {
      if (!block[i].starts_with("$ xferstat ")) continue;
      ++examples;
      const std::string command = block[i].substr(2);
      ProcessResult run = bbs.Shell(command + " 2>/dev/null");
      EXPECT_LE(run.exit_code, 1) << command;
      std::erase(run.out, '\r');  // csv ends its lines with CR LF
      size_t at = 0;
      for (size_t j = i + 1; j < block.size() && !block[j].starts_with("$ "); ++j) {
        if (block[j] == "..." || block[j].empty()) continue;
        const size_t found = run.out.find(block[j] + "\n", at);
        EXPECT_NE(found, std::string::npos) << command << ": the guide shows\n" << block[j]
                                            << "\nbut the command printed\n" << run.out;
        if (found != std::string::npos) at = found + block[j].size();
      }
    }
  }
  EXPECT_GE(examples, 4) << "the guide shows fewer xferstat examples than its views";
}

}  // namespace
