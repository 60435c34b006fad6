#pragma once
// Which areas are read and which entries are selected.

#include <string_view>
#include <vector>

#include "text/text_helpers.h"

struct Selection {
  std::vector<Text> keys;      // uploader keys (code page 437, upper-cased)
  std::vector<Text> patterns;  // uploader patterns, upper-cased
  std::vector<Text> excluded_keys;      // left out after the selectors
  std::vector<Text> excluded_patterns;  // upper-cased
  Text file_glob;              // "" with has_file_glob false: every file name
  bool has_file_glob = false;
  std::vector<int> groups;     // empty: every group
  std::vector<Text> area_globs;  // code page 437; empty: every title
  bool include_skipped = false;
};

// Whether the area filters keep an area (`title` without colour codes).
bool AreaKept(const Selection& selection, int group, const Text& title);
// Whether an entry is selected: its uploader key (the field upper-cased)
// among the keys or matching a pattern (every key when there are neither),
// neither an excluded key nor matching an excluded pattern, and its file
// name matching the file pattern.
bool EntrySelected(const Selection& selection, std::string_view key, std::string_view file_name);
// Whether no uploader selector was given and none is left out.
inline bool SelectsEveryUploader(const Selection& s) {
  return s.keys.empty() && s.patterns.empty() && s.excluded_keys.empty() && s.excluded_patterns.empty();
}
