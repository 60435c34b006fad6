#pragma once
// Counters keyed by uploader key, looked up without building a string.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <class Value>
using KeyMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// The entry for `key`, made on first use.
template <class Value>
Value& CountFor(KeyMap<Value>& map, std::string_view key) {
  auto it = map.find(key);
  if (it != map.end()) return it->second;
  return map.emplace(std::string(key), Value{}).first->second;
}
