// The options each command lists in --help against its manual page and the
// guide: every option --help lists is described in both, and every option
// the manual page describes (an entry of its option lists) is one --help
// lists, so an option added, renamed or dropped in one place shows up here.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/process_runner.h"

namespace {

const std::string kSourceDir = XFERBY_SOURCE_DIR;

// The text of a manual page with its font changes removed and "\-" and
// "\e" as the characters they stand for.
std::string ManualText(const std::string& roff) {
  std::string text = std::regex_replace(roff, std::regex(R"(\\f(\[[^\]]*\]|\(..|.))"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\\e)"), "\\");
}

// Every option named in `text`: "-x" or "--name", not inside a word
// ("upper-cased") or a longer option.
std::set<std::string> OptionsIn(const std::string& text) {
  std::set<std::string> options;
  static const std::regex option(R"((^|[^A-Za-z0-9_-])(--?[A-Za-z][A-Za-z0-9-]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert((*it)[2].str());
  return options;
}

// The options of --help: those on its lines that begin, after their indent,
// with an option.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    size_t start = line.find_first_not_of(' ');
    if (start == 0 || start == std::string::npos || line[start] != '-') continue;
    for (const std::string& o : OptionsIn(line)) options.insert(o);
  }
  return options;
}

// The options of the manual page's lists: the tag line after each .TP that
// begins with an option.
std::set<std::string> ManualListOptions(const std::string& manual) {
  std::set<std::string> options;
  std::istringstream lines(manual);
  bool tag_next = false;
  for (std::string line; std::getline(lines, line);) {
    if (tag_next) {
      std::string tag = std::regex_replace(line, std::regex(R"(^\.[A-Z]+\s+"?)"), "");
      if (tag.starts_with("-"))
        for (const std::string& o : OptionsIn(tag)) options.insert(o);
    }
    tag_next = line.starts_with(".TP");
  }
  return options;
}

// The command's name: its binary and its manual page doc/<name>.1.
class CommandDocsTest : public testing::TestWithParam<std::string> {};

TEST_P(CommandDocsTest, HelpManualPageAndGuideNameTheSameOptions) {
  const std::string& name = GetParam();
  ProcessOptions options;
  options.args = {"--help"};
  ProcessResult help = RunProcess(name == "xferby" ? XferbyBinary() : XferstatBinary(), options);
  ASSERT_EQ(help.exit_code, 0) << help.err;
  const std::set<std::string> listed = HelpOptions(help.out);
  ASSERT_TRUE(listed.contains("--help")) << help.out;

  const std::string manual = ManualText(ReadHostFile(kSourceDir + "/doc/" + name + ".1"));
  ASSERT_FALSE(manual.empty()) << "no doc/" << name << ".1";
  const std::set<std::string> in_manual = OptionsIn(manual);
  const std::string guide = ReadHostFile(kSourceDir + "/doc/guide.md");
  ASSERT_FALSE(guide.empty()) << "no doc/guide.md";
  const std::set<std::string> in_guide = OptionsIn(guide);
  for (const std::string& option : listed) {
    EXPECT_TRUE(in_manual.contains(option)) << option << " is in --help but not in doc/" << name << ".1";
    EXPECT_TRUE(in_guide.contains(option)) << option << " is in --help but not in doc/guide.md";
  }
  for (const std::string& option : ManualListOptions(manual))
    EXPECT_TRUE(listed.contains(option)) << option << " is described in doc/" << name
                                         << ".1 but not in --help";
}

INSTANTIATE_TEST_SUITE_P(BothCommands, CommandDocsTest, testing::Values("xferby", "xferstat"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The readers above, on small texts whose answers are known: an option inside
// a word or a longer option is not that option.
TEST(OptionReaders, FindOptionsOnlyWhereTheyStand) {
  EXPECT_EQ(OptionsIn("upper-cased, --user-number N and -q; not --user"),
            (std::set<std::string>{"--user-number", "-q", "--user"}));
  EXPECT_EQ(HelpOptions("Usage: x [-v]\n  -u,--user NAME  the --top view\nsee --file\n"),
            (std::set<std::string>{"-u", "--user", "--top"}));
  EXPECT_EQ(ManualText(R"(.BR \-u ", " \-\-user " NAME" \fBC:\eBBS\fR)"), R"(.BR -u ", " --user " NAME" C:\BBS)");
  EXPECT_EQ(ManualListOptions(ManualText(".TP\n.BR \\-\\-by \" files\"\n.TP\n.B XFERBY_DRIVE_X\n.TP\n.B \"\\-\\-color always\"\n")),
            (std::set<std::string>{"--by", "--color"}));
}

}  // namespace
