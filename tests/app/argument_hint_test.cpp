/*
 * Pins the exact wording of two messages: the hint for an argument that looks like an option or
 * names STATUS.DAT itself, and the line that sums up a report. Each test walks a table of inputs
 * paired with the whole expected string, so any change of wording, quoting or plural fails here.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/argument_hint.h"
#include "app/report_summary.h"

namespace {

TEST(ArgumentHint, AnOptionItDoesNotHaveOrTheFileItselfGetsWhatToGiveInstead) {
  // Stops inside an open parenthesis: each row adds the argument again with ./ in front and the
  // closing words.
  const std::string kNotAnOption =
      " is not an option; xferby has --help and --version, and its one argument is the directory of STATUS.DAT, "
      "such as 'C:\\BBS' (";
  const std::string kNotTheFile = "give the directory that holds STATUS.DAT, not the file: xferby ";
  struct Case {
    std::string argument;
    std::string hint;
  };
  // Paths come back quoted for a shell, where a quote inside closes the string, is escaped and
  // opens it again: it's becomes 'it'\''s'. Separators before the file name go, even two of them,
  // but the root keeps its slash, and a bare STATUS.DAT gives '.'.
  const Case cases[] = {
      {"--hepl", "'--hepl'" + kNotAnOption + "'./--hepl' for a directory of that name)"},
      {"-v", "'-v'" + kNotAnOption + "'./-v' for a directory of that name)"},
      {"-it's", "'-it'\\''s'" + kNotAnOption + "'./-it'\\''s' for a directory of that name)"},
      {"/srv/bbs/c/bbs/STATUS.DAT", kNotTheFile + "'/srv/bbs/c/bbs'"},
      {"/srv/bbs/c/bbs//status.dat", kNotTheFile + "'/srv/bbs/c/bbs'"},
      {"C:\\BBS\\Status.Dat", kNotTheFile + "'C:\\BBS'"},
      {"C:\\STATUS.DAT", kNotTheFile + "'C:'"},
      {"C:STATUS.DAT", kNotTheFile + "'C:'"},
      {"/STATUS.DAT", kNotTheFile + "'/'"},
      {"STATUS.DAT", kNotTheFile + "'.'"},
      {"/srv/it's/STATUS.DAT", kNotTheFile + "'/srv/it'\\''s'"},
      // Names that look like directories: nothing to add.
      {"C:\\BBS", ""},
      {"/srv/bbs/c/bbs", ""},
      {"/srv/STATUS.DAT.OLD", ""},
      {"/srv/MYSTATUS.DAT", ""},
      {"/srv/a-b", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ArgumentHint(c.argument), c.hint) << c.argument;
}

TEST(ReportSummaryLine, NamesThePathAndWhatTheReportHolds) {
  struct Case {
    std::string uploader;
    int64_t files, bytes;
    std::string line;
  };
  // Files and bytes take their plurals separately, and 0 counts as plural; with no files the byte
  // count is left out.
  const Case cases[] = {
      {"JOHN DOE", 3, 12345, "the report /home/s/XFERBY.TXT lists 3 files of JOHN DOE's, 12345 bytes"},
      {"JOHN DOE", 1, 1, "the report /home/s/XFERBY.TXT lists 1 file of JOHN DOE's, 1 byte"},
      {"JOHN DOE", 2, 0, "the report /home/s/XFERBY.TXT lists 2 files of JOHN DOE's, 0 bytes"},
      {"SYSOP", 0, 0, "SYSOP has no uploads; the report /home/s/XFERBY.TXT lists none"},
      // The handle is code page 437; the line is UTF-8.
      {"J\x8EN", 0, 0, "J\xC3\x84N has no uploads; the report /home/s/XFERBY.TXT lists none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReportSummaryLine("/home/s/XFERBY.TXT", c.uploader, c.files, c.bytes), c.line) << c.uploader;
}

}  // namespace
