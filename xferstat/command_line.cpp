// CLI11 reports what it rejects by throwing; every throw is caught here and
// turned into a plain result.

#include "xferstat/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>

#include "platform/stderr_line.h"
#include "report/program_identity.h"
#include "xferstat/formats.h"

namespace {

constexpr const char* kDescription =
    "Reports the files uploaded to a bulletin board's file areas: whose files, how many,\n"
    "where, and who uploads the most; for scripts, cron, bulletins and the web.\n"
    "DATADIR is the directory of STATUS.DAT, a DOS path (C:\\BBS, drive C: being\n"
    "$XFERBY_DRIVE_C) or a host path. Exit codes: 0 entries were selected, 1 none,\n"
    "2 a usage error or a host file or the output that could not be used.";

std::string FormatNames() {
  std::string names;
  for (const FormatEntry& f : Formats()) names += (names.empty() ? "" : "|") + std::string(f.name);
  return names;
}

}  // namespace

CommandLineEnd ParseCommandLine(int argc, const char* const* argv, Options* options, std::string* message) {
  Options o;
  CLI::App app(kDescription, "xferstat");
  app.set_version_flag("--version", std::string("xferstat ") + ProgramVersion);
  app.get_formatter()->column_width(32);

  app.add_option("DATADIR", o.data_dir, "the directory of STATUS.DAT")->required();
  // Each selector takes one value per use, so an unquoted `-u JOHN DOE`
  // is refused rather than read as two names.
  app.add_option("-u,--user", o.users, "entries whose uploader is NAME (repeatable)")->type_name("NAME")->allow_extra_args(false);
  app.add_option("-n,--user-number", o.user_numbers,
                 "entries whose uploader is the handle of user N of USER.LST (repeatable)")
      ->type_name("N")
      ->allow_extra_args(false);
  app.add_option("-m,--match", o.matches, "entries whose uploader matches a shell pattern (repeatable)")
      ->type_name("GLOB")
      ->allow_extra_args(false);
  auto* file = app.add_option("--file", o.file_glob, "only entries whose file name matches a shell pattern")
                   ->type_name("GLOB");
  app.add_option("-g,--group", o.groups, "only areas of group N (repeatable)")
      ->type_name("N")
      ->allow_extra_args(false)
      ->check(CLI::Range(0, 127));
  app.add_option("-a,--area", o.area_globs, "only areas whose title matches a shell pattern (repeatable)")
      ->type_name("GLOB")
      ->allow_extra_args(false);
  app.add_flag("--include-skipped", o.include_skipped, "also read the areas marked as skipped");
  auto* top = app.add_option("--top", o.top_count, "view: uploaders ranked (N = 0: all of them)")
                  ->type_name("N")
                  ->check(CLI::Range(int64_t{0}, std::numeric_limits<int64_t>::max()).description("NONNEGATIVE"));
  std::string by = "files";
  app.add_option("--by", by, "what --top ranks by (default files)")
      ->type_name("files|bytes")
      ->check(CLI::IsMember({"files", "bytes"}));
  bool areas_view = false, dupes_view = false;
  auto* areas = app.add_flag("--areas", areas_view, "view: one row per area");
  auto* dupes = app.add_flag("--dupes", dupes_view, "view: file names that occur more than once");
  top->excludes(areas)->excludes(dupes);
  areas->excludes(dupes);
  std::vector<std::string> format_names;
  for (const FormatEntry& f : Formats()) format_names.push_back(f.name);
  app.add_option("-f,--format", o.format, "text (default), ansi, json, jsonl, csv or html")
      ->type_name(FormatNames())
      ->check(CLI::IsMember(format_names));
  // An empty FILE names no file: refused here, before anything is read.
  app.add_option("-o,--output", o.output, "write there instead of standard output (- is standard output)")
      ->type_name("FILE")
      ->check([](const std::string& name) {
        return name.empty() ? std::string("an empty name is no file (- is standard output)") : std::string();
      });
  std::string colour = "auto";
  app.add_option("--color", colour, "colour in text (auto: a terminal, NO_COLOR unset, TERM not dumb)")
      ->type_name("auto|always|never")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  app.add_option("--title", o.title, "the heading of the web page")->type_name("TEXT");
  app.add_option("--width", o.width, "text layout width (0 = one record a line, nothing cut)")
      ->type_name("N")
      ->check([](const std::string& text) {
        int n = -1;
        if (!text.empty() && text.size() <= 4 && text.find_first_not_of("0123456789") == std::string::npos)
          n = std::stoi(text);
        return n == 0 || (n >= kLeastWidth && n <= kMostWidth)
                   ? std::string()
                   : "expected 0 (no limit) or a number of columns from " + std::to_string(kLeastWidth) + " to " +
                         std::to_string(kMostWidth) + "; got '" + text + "'";
      });
  app.add_flag("-q,--quiet", o.quiet, "no progress line and no warnings on standard error");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    *message = app.help();
    return CommandLineEnd::Shown;
  } catch (const CLI::CallForAllHelp&) {
    *message = app.help();
    return CommandLineEnd::Shown;
  } catch (const CLI::CallForVersion&) {
    *message = app.version() + "\n";
    return CommandLineEnd::Shown;
  } catch (const CLI::ParseError& e) {
    // The message may quote what was typed, which may hold any byte.
    *message = "xferstat: " + EscapeForStandardError(e.what()) + "\nRun with --help for more information.\n";
    return CommandLineEnd::Usage;
  }

  o.has_file_glob = file->count() > 0;
  if (top->count() > 0) o.view = View::Top;
  if (areas_view) o.view = View::Areas;
  if (dupes_view) o.view = View::Dupes;
  o.by = by == "bytes" ? TopMeasure::Bytes : TopMeasure::Files;
  o.colour = colour == "always" ? ColourChoice::Always : colour == "never" ? ColourChoice::Never : ColourChoice::Auto;
  *options = o;
  return CommandLineEnd::Run;
}
