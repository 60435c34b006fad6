#pragma once
// The command line of xferstat, parsed.

#include <cstdint>
#include <string>
#include <vector>

#include "xferstat/report_events.h"

enum class ColourChoice { Auto, Always, Never };

// The narrowest text layout: --width takes 0 or at least this, and a
// narrower terminal gets this.
constexpr int kLeastWidth = 80;
constexpr int kMostWidth = 1000;

struct Options {
  std::string data_dir;                 // DATADIR as given
  std::vector<std::string> users;       // --user, in the locale's encoding
  std::vector<int64_t> user_numbers;    // --user-number
  std::vector<std::string> matches;     // --match
  std::vector<std::string> excluded_users;      // --exclude
  std::vector<int64_t> excluded_user_numbers;   // --exclude-number
  std::vector<std::string> excluded_matches;    // --exclude-match
  std::string file_glob;                // --file ("" = every file)
  bool has_file_glob = false;
  std::vector<int> groups;              // --group
  std::vector<std::string> area_globs;  // --area
  bool include_skipped = false;
  View view = View::Files;
  int64_t top_count = 0;
  TopMeasure by = TopMeasure::Files;
  std::string format = "text";
  std::string output = "-";             // "-" is standard output
  ColourChoice colour = ColourChoice::Auto;
  std::string title = "File uploads";
  std::string header;                   // --header FILE ("" = none)
  std::string footer;                   // --footer FILE
  std::string config_file;              // the configuration file read ("" = none)
  bool quiet = false;
  int width = -1;                       // --width; -1: the terminal's, or 80
  std::string site_dir;                 // --site DIR ("" = no site)
  std::string site_format = "html";     // --site-format
  // Not on the command line: tests make them small to see a site's pages
  // turn and its spool read in several passes on a small host.
  int64_t site_rows_per_page = 1000;
  size_t site_spool_rows_per_pass = SIZE_MAX;  // at most; the spool's byte budget sets the passes
};
