// xferby.toml: where it is looked for, what it holds, and every way it can
// be wrong.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "tests/support/process_runner.h"
#include "tools/fixture_writer.h"

namespace {

// Sets the variables the search reads for one test and puts them back after.
class SearchEnvironment {
 public:
  // The three variables start out unset, so a value from the developer's own shell can't steer the
  // search. Each value is copied into a std::string before unsetenv, since the pointer getenv
  // returns need not stay good after the environment changes. A variable that was not set is kept
  // as nullopt, which is different from one set to an empty string.
  SearchEnvironment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  // saved_[i] belongs to kNames[i], as the constructor filled both in the same order. A nullopt
  // unsets the variable again instead of leaving it empty, because the search treats an empty
  // XFERBY_CONFIG as an answer of its own.
  ~SearchEnvironment() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
  // Only the names in kNames are put back by the destructor, so a test that sets another variable
  // here would leak it into later tests.
  void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

 private:
  static constexpr const char* kNames[] = {"XFERBY_CONFIG", "XDG_CONFIG_HOME", "HOME"};
  std::vector<std::optional<std::string>> saved_;
};

class ConfigFileTest : public ::testing::Test {
 protected:
  // Each test gets a new directory, so a file written by one test is not seen by another.
  void SetUp() override { dir = MakeTempDir(); }
  void TearDown() override {
    std::string command = "rm -rf '" + dir + "'";
    // The result is taken into a variable only to keep the compiler quiet; a failed removal does
    // not fail the test.
    [[maybe_unused]] int ignored = std::system(command.c_str());
  }
  std::string Write(const std::string& name, const std::string& text) {
    WriteHostFile(dir + "/" + name, text);
    return dir + "/" + name;
  }
  std::string dir;
};

TEST_F(ConfigFileTest, SearchTakesTheFirstPlaceThatHasAFile) {
  struct Case {
    const char* what;
    // A variable left out of this list is unset for the case, not inherited.
    std::vector<std::pair<const char*, std::string>> env;  // "@" stands for the test's directory
    std::vector<std::string> files;                        // written under the test's directory
    // The path expected, relative to the case's directory; nullopt when the search must report
    // that there is no file.
    std::optional<std::string> found;
  };
  // The user file sits at xferby/xferby.toml below XDG_CONFIG_HOME, or below .config in HOME. With
  // XDG_CONFIG_HOME at "@/xdg" and HOME at "@/home" these two are the places searched.
  const std::string user = "xdg/xferby/xferby.toml", home = "home/.config/xferby/xferby.toml";
  const std::vector<Case> cases = {
      {"XFERBY_CONFIG wins, even over files that exist", {{"XFERBY_CONFIG", "@/named.toml"}, {"XDG_CONFIG_HOME", "@/xdg"}},
       {user, "etc.toml"}, "named.toml"},
      {"XFERBY_CONFIG names a file that is not there: it is still the one", {{"XFERBY_CONFIG", "@/none.toml"}},
       {"etc.toml"}, "none.toml"},
      {"XFERBY_CONFIG set empty: no file", {{"XFERBY_CONFIG", ""}, {"XDG_CONFIG_HOME", "@/xdg"}}, {user, "etc.toml"},
       std::nullopt},
      {"XDG_CONFIG_HOME before the system file", {{"XDG_CONFIG_HOME", "@/xdg"}, {"HOME", "@/home"}},
       {user, home, "etc.toml"}, user},
      {"~/.config when XDG_CONFIG_HOME is unset", {{"HOME", "@/home"}}, {home, "etc.toml"}, home},
      {"a relative XDG_CONFIG_HOME is ignored", {{"XDG_CONFIG_HOME", "xdg"}, {"HOME", "@/home"}}, {home}, home},
      {"no user file: the system file", {{"XDG_CONFIG_HOME", "@/xdg"}, {"HOME", "@/home"}}, {"etc.toml"},
       "etc.toml"},
      {"no file anywhere", {{"XDG_CONFIG_HOME", "@/xdg"}, {"HOME", "@/home"}}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A directory for each case rather than the fixture's dir: a file left from an earlier case
    // would otherwise be found by one that expects nothing there.
    std::string place = MakeTempDir();
    // Made inside the loop, so the variables of one case are gone before the next case sets its
    // own.
    SearchEnvironment env;
    // rfind with position 0 matches "@" only at the very start: "@/xdg" becomes the directory plus
    // "/xdg", while "" and the relative "xdg" are passed on as they are.
    for (const auto& [name, value] : c.env)
      env.Set(name, value.rfind("@", 0) == 0 ? place + value.substr(1) : value);
    // Empty files will do, as the search is judged by which path it picks and not by what the file
    // holds.
    for (const std::string& f : c.files) WriteHostFile(place + "/" + f, "");
    std::string path;
    // The system file's path is an argument, so the test can put it in its own directory and needs
    // nothing in the real system place.
    bool found = FindConfigFile(place + "/etc.toml", &path);
    EXPECT_EQ(found, c.found.has_value());
    if (c.found) {
      // For a missing file named by XFERBY_CONFIG the search still returns true with that path;
      // the fault is left to come up when the file is read.
      EXPECT_EQ(path, place + "/" + *c.found);
    }
    std::string command = "rm -rf '" + place + "'";
    [[maybe_unused]] int ignored = std::system(command.c_str());
  }
}

TEST_F(ConfigFileTest, ReadsDrivesInEitherCaseAndXferstatsHost) {
  std::string path = Write("x.toml",
                           "# the board\n"
                           "[drives]\n"
                           "C = \"/srv/bbs/c\"\n"
                           "d = '/srv/bbs/d'\n"
                           "\n"
                           "[xferstat]\n"
                           "host = 'C:\\BBS'\n");
  ConfigFile config;
  std::string error;
  ASSERT_TRUE(ReadConfigFile(path, &config, &error)) << error;
  EXPECT_EQ(config.path, path);
  // Drives are indexed by letter from 'A' as 0, so C is entry 2. The lower-case key d in the file
  // lands in entry 3, the same as D would.
  EXPECT_EQ(config.drives['C' - 'A'], "/srv/bbs/c");
  EXPECT_EQ(config.drives['D' - 'A'], "/srv/bbs/d");
  // All 26 entries are checked, so a drive set by mistake beside the two given ones shows up.
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    EXPECT_EQ(config.has_drive[letter - 'A'], letter == 'C' || letter == 'D') << letter;
  // The file holds C:\BBS in single quotes, a TOML literal string, in which a backslash is kept as
  // it is.
  EXPECT_EQ(config.xferstat_host, "C:\\BBS");
}

TEST_F(ConfigFileTest, EveryFaultIsOneLineWithFileLineAndColumn) {
  struct Case {
    const char* text;
    // Line and column count from 1 and point at the part at fault: the key for a bad name (2:1),
    // the value for a bad type (C = 3 gives 2:5), and the second key when a letter is given twice
    // (3:1).
    std::string message;  // after "<path>:"
  };
  const std::vector<Case> cases = {
      {"[drives]\nCD = \"/x\"\n", "2:1: [drives]: \"CD\" is not a drive letter (A to Z)"},
      {"[drives]\n1 = \"/x\"\n", "2:1: [drives]: \"1\" is not a drive letter (A to Z)"},
      {"[drives]\nC = 3\n", "2:5: [drives]: C: must be a string naming a directory, such as \"/srv/bbs/c\""},
      {"[drives]\nC = [\"/a\"]\n", "2:5: [drives]: C: must be a string naming a directory, such as \"/srv/bbs/c\""},
      {"[drives]\nC = ''\n", "2:5: [drives]: C: is an empty string; it must name a directory"},
      {"[drives]\nC = '/a'\nc = '/b'\n", "3:1: [drives]: C: is given twice (upper and lower case are one letter)"},
      {"drives = '/srv'\n", "1:1: drives must be a table: [drives]"},
      {"[drive]\nC = '/a'\n", "1:2: unknown table or key \"drive\" (the file holds [drives] and [xferstat])"},
      {"[xferstat]\nhots = 'C:\\BBS'\n", "2:1: [xferstat]: unknown key \"hots\" (the one key is host)"},
      {"[xferstat]\nhost = 1\n",
       "2:8: [xferstat]: host must be a string naming the directory of STATUS.DAT, such as 'C:\\BBS'"},
      // What toml++ says of a syntax error, at the place it names.
      {"[drives\nC = '/a'\n", "1:8: Error while parsing table header: expected ']', saw '\\n'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string path = Write("bad.toml", c.text);
    ConfigFile config;
    // A mark set beforehand, so the check after the failed read can tell an untouched
    // configuration from one cleared or half filled.
    config.xferstat_host = "kept";
    std::string error;
    EXPECT_FALSE(ReadConfigFile(path, &config, &error));
    EXPECT_EQ(error, path + ":" + c.message);
    // The syntax error's text names a newline, but as the two characters backslash and n, so the
    // message still fits on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(config.xferstat_host, "kept") << "a failed read changed the configuration";
  }
}

TEST_F(ConfigFileTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  ConfigFile config;
  std::string error;
  EXPECT_FALSE(ReadConfigFile(dir + "/none.toml", &config, &error));
  EXPECT_EQ(error, dir + "/none.toml: cannot read: No such file or directory");
  // A directory exists and yet cannot be read as a file, so the reason differs from that of the
  // missing file above.
  EXPECT_FALSE(ReadConfigFile(dir, &config, &error));
  EXPECT_EQ(error, dir + ": cannot read: Is a directory");
}

TEST_F(ConfigFileTest, NoFileAnywhereIsAnEmptyConfiguration) {
  SearchEnvironment env;
  // An empty XFERBY_CONFIG ends the search before the system file, so a configuration installed on
  // the machine running the test cannot get in.
  env.Set("XFERBY_CONFIG", "");
  ConfigFile config;
  // Set beforehand to show that loading with no file resets the configuration instead of leaving
  // old drives in it.
  config.has_drive[2] = true;
  std::string error;
  EXPECT_TRUE(LoadConfigFile(&config, &error));
  EXPECT_EQ(config.path, "");
  EXPECT_FALSE(config.has_drive[2]);
}

}  // namespace
