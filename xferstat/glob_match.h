#pragma once
// Shell patterns over code page 437 bytes: '*' any run, '?' any one byte,
// '[...]' one byte of a set ('!' or '^' first negates it, 'a-z' a range,
// ']' first is itself); any other byte, '\' included, stands for itself.

#include <string_view>

// With `fold_case`, ASCII letters match without regard to case.
bool GlobMatch(std::string_view pattern, std::string_view text, bool fold_case);
