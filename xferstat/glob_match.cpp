#include "xferstat/glob_match.h"

#include <cstddef>

namespace {

unsigned char Fold(unsigned char c, bool fold) { return fold && c >= 'a' && c <= 'z' ? c - 32 : c; }

// Matches the set starting after '[' at pattern[*i]; on return *i is past
// its ']'. A '[' with no closing ']' is taken as a plain byte (*i unchanged
// and false returned through *well_formed).
bool SetMatches(std::string_view pattern, size_t* i, unsigned char c, bool fold, bool* well_formed) {
  size_t j = *i;
  bool negate = j < pattern.size() && (pattern[j] == '!' || pattern[j] == '^');
  if (negate) ++j;
  bool found = false;
  bool first = true;
  while (j < pattern.size() && (first || pattern[j] != ']')) {
    first = false;
    unsigned char lo = Fold(static_cast<unsigned char>(pattern[j]), fold);
    unsigned char hi = lo;
    if (j + 2 < pattern.size() && pattern[j + 1] == '-' && pattern[j + 2] != ']') {
      hi = Fold(static_cast<unsigned char>(pattern[j + 2]), fold);
      j += 2;
    }
    if (lo <= c && c <= hi) found = true;
    ++j;
  }
  if (j >= pattern.size()) {
    *well_formed = false;
    return false;
  }
  *well_formed = true;
  *i = j + 1;
  return found != negate;
}

}  // namespace

// Iterative, with one back-track point for the last '*': linear in the
// common case and never recursive, whatever the pattern.
bool GlobMatch(std::string_view pattern, std::string_view text, bool fold_case) {
  size_t p = 0, t = 0;
  size_t star_p = std::string_view::npos, star_t = 0;
  while (t < text.size()) {
    unsigned char c = Fold(static_cast<unsigned char>(text[t]), fold_case);
    if (p < pattern.size()) {
      char pc = pattern[p];
      if (pc == '*') {
        star_p = ++p;
        star_t = t;
        continue;
      }
      if (pc == '?') {
        ++p;
        ++t;
        continue;
      }
      if (pc == '[') {
        size_t i = p + 1;
        bool well_formed = false;
        bool in_set = SetMatches(pattern, &i, c, fold_case, &well_formed);
        if (well_formed && in_set) {
          p = i;
          ++t;
          continue;
        }
        if (!well_formed && c == '[') {
          ++p;
          ++t;
          continue;
        }
      } else if (Fold(static_cast<unsigned char>(pc), fold_case) == c) {
        ++p;
        ++t;
        continue;
      }
    }
    if (star_p == std::string_view::npos) return false;
    p = star_p;
    t = ++star_t;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
