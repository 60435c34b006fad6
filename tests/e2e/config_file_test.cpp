// Both commands with xferby.toml: its drives used, a drive variable above
// it, its [xferstat] host as xferstat's DATADIR, and a bad file stopping
// the run before anything is drawn.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/small_bbs.h"

namespace {

using small_bbs::Bbs;

// Runs xferby and xferstat as child processes with settings taken from a TOML file. ConfigRun puts
// a fresh BBS on disk and names a config path in its root; a test calls WriteConfig first, then
// Run, which passes that path in XFERBY_CONFIG. Finding DOOM.ZIP in the report or on standard
// output proves that the settings led to the BBS's files.
struct ConfigRun {
  Bbs bbs;
  std::string config;  // the path of the file

  // The path is built from bbs.root, so config must stay declared after bbs: members are
  // initialised in declaration order.
  ConfigRun() : config(bbs.root + "/xferby.toml") { bbs.Write(); }
  void WriteConfig(const std::string& text) { WriteHostFile(config, text); }
  ProcessResult Run(const std::string& program, std::vector<std::string> args, std::string input,
                    std::vector<std::pair<std::string, std::string>> env = {}) {
    ProcessOptions options;
    options.args = std::move(args);
    options.env = std::move(env);
    options.env.emplace_back("XFERBY_NO_DELAY", "1");
    options.env.emplace_back("XFERBY_CONFIG", config);
    options.cwd = bbs.run;
    options.input = std::move(input);
    return RunProcess(program, options);
  }
};

TEST(ConfigFileRun, XferbyFindsTheDrivesInTheFile) {
  ConfigRun run;
  run.WriteConfig("[drives]\nc = \"" + run.bbs.root + "/c\"\n");
  ProcessResult r = run.Run(XferbyBinary(), {"C:\\BBS"}, "H\nJOHN DOE\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(run.bbs.Report().find("DOOM.ZIP"), std::string::npos);
}

TEST(ConfigFileRun, TheDriveVariableWinsOverTheFile) {
  ConfigRun run;
  // A run that took the file's value would look under nowhere, so DOOM.ZIP can only come through
  // the variable.
  run.WriteConfig("[drives]\nC = \"" + run.bbs.root + "/nowhere\"\n");
  ProcessResult r =
      run.Run(XferbyBinary(), {"C:\\BBS"}, "H\nJOHN DOE\n", {{"XFERBY_DRIVE_C", run.bbs.root + "/c"}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(run.bbs.Report().find("DOOM.ZIP"), std::string::npos);
}

TEST(ConfigFileRun, XferstatTakesItsHostFromTheFile) {
  ConfigRun run;
  // Single quotes make a TOML literal string, which keeps the backslash of C:\BBS; in double
  // quotes \B would be an invalid escape.
  run.WriteConfig("[drives]\nC = '" + run.bbs.root + "/c'\n[xferstat]\nhost = 'C:\\BBS'\n");
  ProcessResult r = run.Run(XferstatBinary(), {"-q", "-u", "JOHN DOE"}, "");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("DOOM.ZIP"), std::string::npos) << r.out;
  // A DATADIR given still wins.
  r = run.Run(XferstatBinary(), {"-q", "-u", "JOHN DOE", run.bbs.root + "/nowhere"}, "");
  EXPECT_EQ(r.exit_code, 2);
}

TEST(ConfigFileRun, ABadFileIsTheUsageExitWithOneLineAndNoScreen) {
  for (const std::string& program : {XferbyBinary(), XferstatBinary()}) {
    SCOPED_TRACE(program);
    ConfigRun run;
    run.WriteConfig("[drives]\nC = 3\n");
    ProcessResult r = run.Run(program, {"C:\\BBS"}, "H\nJOHN DOE\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    std::string name = program == XferbyBinary() ? "xferby" : "xferstat";
    // 2:5 is line and column: in "C = 3" on the second line, the 3 is the fifth character.
    EXPECT_EQ(r.err, name + ": " + run.config +
                         ":2:5: [drives]: C: must be a string naming a directory, such as \"/srv/bbs/c\"\n");
    EXPECT_EQ(run.bbs.Report(), "");
  }
}

}  // namespace
