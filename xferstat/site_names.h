#pragma once
// The file names of the site's pages. A name made from host text (an
// uploader key) is safe ASCII, lower-case letters, digits and '-', cut
// short, with a hash of the key's exact bytes after it: keys that differ
// only by a blank or a byte get names of their own, and no host text can
// name a path outside the site.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xferstat/key_table.h"

// "john-doe-1a2b3c4d5e": the key's letters and digits (others as one '-'),
// at most 32 of them, and 10 hex digits of its hash.
std::string SafePageStem(std::string_view key);

// The stem of each uploader key's page, fixed when the key is first met;
// a stem another key already has (their hashes met) gets "-k2", "-k3"...
// after it, never the name of another stem's further page ("-2").
class PageStems {
 public:
  const std::string& For(std::string_view key);

 private:
  KeyTable<uint32_t> by_key_;  // 1 + index into stems_
  KeyTable<bool> taken_;
  std::vector<std::string> stems_;
};

// "0-3.html" for the first page of `stem` "0-3" with extension ".html",
// "0-3-2.html" for its second.
std::string PagedName(const std::string& stem, int64_t page, const char* extension);
