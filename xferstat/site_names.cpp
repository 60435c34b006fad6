/*
 * Turns host keys into the file names of pages. PageStems::For looks a key up by its exact bytes
 * and calls SafePageStem only when the key is new, so a key keeps one stem throughout; PagedName
 * then adds the page number and the extension. Indexes are stored plus one, so that 0 marks a new
 * key.
 */
#include "xferstat/site_names.h"

namespace {

constexpr size_t kStemLetters = 32;

// FNV-1a over every byte, blanks and all.
uint64_t ExactHash(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

}  // namespace

std::string SafePageStem(std::string_view key) {
  std::string stem;
  for (unsigned char c : key) {
    if (stem.size() >= kStemLetters) break;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      stem += static_cast<char>(c);
    } else if (c >= 'A' && c <= 'Z') {
      stem += static_cast<char>(c - 'A' + 'a');
    } else if (!stem.empty() && stem.back() != '-') {
      stem += '-';
    }
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  if (stem.empty()) stem = "x";
  static const char kHex[] = "0123456789abcdef";
  uint64_t h = ExactHash(key);
  stem += '-';
  // Writes the low 40 bits, lowest hex digit first: a hash ending in 3f starts with "f3".
  for (int i = 0; i < 10; ++i, h >>= 4) stem += kHex[h & 15];
  return stem;
}

const std::string& PageStems::For(std::string_view key) {
  uint32_t& index = by_key_.For(key, KeyHash(key));
  if (index != 0) return stems_[index - 1];
  std::string stem = SafePageStem(key);
  for (int n = 2; taken_.For(stem, KeyHash(stem)); ++n) {
    std::string next = SafePageStem(key) + "-k" + std::to_string(n);
    stem = next;
  }
  taken_.For(stem, KeyHash(stem)) = true;
  stems_.push_back(stem);
  index = static_cast<uint32_t>(stems_.size());
  return stems_.back();
}

std::string PagedName(const std::string& stem, int64_t page, const char* extension) {
  return (page > 1 ? stem + "-" + std::to_string(page) : stem) + extension;
}
