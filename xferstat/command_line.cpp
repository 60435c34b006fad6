// CLI11 reports what it rejects by throwing; every throw is caught here and
// turned into a plain result. The help text is our own (help_text.cpp), and
// every value is checked by a function that says in words what is wanted.

#include "xferstat/command_line.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <limits>

#include "platform/stderr_line.h"
#include "report/program_identity.h"
#include "xferstat/formats.h"
#include "xferstat/help_text.h"

namespace {

// Decimal digits alone, leading zeros meaning nothing more, within
// [least, most]; false for anything else.
bool DecimalIn(const std::string& text, int64_t least, int64_t most, int64_t* value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  int64_t n = 0;
  for (char c : text) {
    const int digit = c - '0';
    if (n > (most - digit) / 10) return false;  // past `most`, and never overflowing
    n = n * 10 + digit;
  }
  if (n < least) return false;
  *value = n;
  return true;
}

// A transform that accepts a decimal number in [least, most] and passes it
// on without its leading zeros (the conversion after it would read "010" as
// octal), and otherwise says "expected WANTED; got 'TEXT'".
CLI::Validator Decimal(std::string wanted, int64_t least, int64_t most) {
  return CLI::Validator(
      [=](std::string& text) {
        int64_t n = 0;
        if (!DecimalIn(text, least, most, &n)) return "expected " + wanted + "; got '" + text + "'";
        text = std::to_string(n);
        return std::string();
      },
      "");
}

// A check that accepts one of `words` and otherwise names them.
CLI::Validator OneOf(std::vector<std::string> words) {
  std::string wanted;
  for (size_t i = 0; i < words.size(); ++i)
    wanted += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return CLI::Validator(
      [=](std::string& text) {
        for (const std::string& w : words)
          if (text == w) return std::string();
        return "expected " + wanted + "; got '" + text + "'";
      },
      "");
}

CLI::Validator NotEmpty(const char* what) {
  return CLI::Validator(
      [=](std::string& text) { return text.empty() ? std::string("an empty name is no ") + what : std::string(); },
      "");
}

}  // namespace

CommandLineEnd ParseCommandLine(int argc, const char* const* argv, const std::string& configured_data_dir,
                                Options* options, std::string* message) {
  Options o;
  o.data_dir = configured_data_dir;
  CLI::App app("", "xferstat");
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", std::string("xferstat ") + ProgramVersion);

  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  auto* data_dir = app.add_option("DATADIR", o.data_dir)->check(NotEmpty("directory (DATADIR is the directory of STATUS.DAT)"));
  if (configured_data_dir.empty()) data_dir->required();
  // Each repeatable option takes one value per use, so an unquoted
  // `-u JOHN DOE` is refused rather than read as two names.
  app.add_option("-u,--user", o.users)->allow_extra_args(false);
  app.add_option("-n,--user-number", o.user_numbers)
      ->allow_extra_args(false)
      ->transform(Decimal("a user number of USER.LST", 0, kMost));
  app.add_option("-m,--match", o.matches)->allow_extra_args(false);
  app.add_option("--exclude", o.excluded_users)->allow_extra_args(false);
  app.add_option("--exclude-number", o.excluded_user_numbers)
      ->allow_extra_args(false)
      ->transform(Decimal("a user number of USER.LST", 0, kMost));
  app.add_option("--exclude-match", o.excluded_matches)->allow_extra_args(false);
  auto* file = app.add_option("--file", o.file_glob);
  app.add_option("-g,--group", o.groups)->allow_extra_args(false)->transform(Decimal("a group number from 0 to 127", 0, 127));
  app.add_option("-a,--area", o.area_globs)->allow_extra_args(false);
  app.add_flag("--include-skipped", o.include_skipped);
  auto* top = app.add_option("--top", o.top_count)->transform(Decimal("a number of uploaders, 0 for all", 0, kMost));
  std::string by = "files";
  app.add_option("--by", by)->check(OneOf({"files", "bytes"}));
  bool areas_view = false, dupes_view = false;
  auto* areas = app.add_flag("--areas", areas_view);
  auto* dupes = app.add_flag("--dupes", dupes_view);
  top->excludes(areas)->excludes(dupes);
  areas->excludes(dupes);
  std::vector<std::string> format_names;
  for (const FormatEntry& f : Formats()) format_names.push_back(f.name);
  auto* format_option = app.add_option("-f,--format", o.format)->check(OneOf(format_names));
  // An empty FILE names no file: refused here, before anything is read.
  auto* output_option = app.add_option("-o,--output", o.output)->check(NotEmpty("file (- is standard output)"));
  std::string colour = "auto";
  app.add_option("--color", colour)->check(OneOf({"auto", "always", "never"}));
  app.add_option("--title", o.title);
  auto* header = app.add_option("--header", o.header)->check(NotEmpty("file"));
  auto* footer = app.add_option("--footer", o.footer)->check(NotEmpty("file"));
  app.add_option("--width", o.width)
      ->transform(CLI::Validator(
          [](std::string& text) {
            int64_t n = 0;
            if (DecimalIn(text, 0, 0, &n) || DecimalIn(text, kLeastWidth, kMostWidth, &n)) {
              text = std::to_string(n);
              return std::string();
            }
            return "expected 0 (no limit) or a number of columns from " + std::to_string(kLeastWidth) + " to " +
                   std::to_string(kMostWidth) + "; got '" + text + "'";
          },
          ""));
  auto* site = app.add_option("--site", o.site_dir)->check(NotEmpty("directory"));
  app.add_option("--site-format", o.site_format)->check(OneOf({"html", "gemini", "gopher"}));
  // The site holds every view and format: none of them is chosen with it.
  for (CLI::Option* chosen : {top, areas, dupes, format_option, output_option, header, footer})
    site->excludes(chosen);
  app.add_flag("-q,--quiet", o.quiet);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    *message = HelpText();
    return CommandLineEnd::Shown;
  } catch (const CLI::CallForAllHelp&) {
    *message = HelpText();
    return CommandLineEnd::Shown;
  } catch (const CLI::CallForVersion&) {
    *message = app.version() + "\n";
    return CommandLineEnd::Shown;
  } catch (const CLI::RequiredError&) {
    *message = "xferstat: DATADIR, the directory of STATUS.DAT, is missing\nRun with --help for more information.\n";
    return CommandLineEnd::Usage;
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
