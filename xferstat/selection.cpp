/*
 * Applies one Selection at two levels, first to the area and then to each entry, where an empty
 * list of selectors filters nothing out.
 */
#include "xferstat/selection.h"

#include <algorithm>

#include "xferstat/glob_match.h"

bool AreaKept(const Selection& s, int group, const Text& title) {
  if (!s.groups.empty() && std::find(s.groups.begin(), s.groups.end(), group) == s.groups.end()) return false;
  if (s.area_globs.empty()) return true;
  for (const Text& glob : s.area_globs)
    if (GlobMatch(glob, title, true)) return true;
  return false;
}

bool EntrySelected(const Selection& s, std::string_view key, std::string_view file_name) {
  if (s.has_file_glob && !GlobMatch(s.file_glob, file_name, true)) return false;
  // Exclusions come before the selectors, so a key both named and excluded is left out: keys {BOB}
  // with excluded {BOB} gives false.
  for (const Text& k : s.excluded_keys)
    if (k == key) return false;
  for (const Text& glob : s.excluded_patterns)
    if (GlobMatch(glob, key, false)) return false;
  if (s.keys.empty() && s.patterns.empty()) return true;
  for (const Text& k : s.keys)
    if (k == key) return true;
  for (const Text& glob : s.patterns)
    if (GlobMatch(glob, key, false)) return true;
  return false;
}
