// Finding and checking xferby.toml. toml++ reports a parse failure by
// throwing; the throw is caught here and becomes the plain result.

#include "config/config_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <toml++/toml.h>

namespace {

constexpr const char* kSystemFile = "/etc/xferby/xferby.toml";
// A configuration file is a few lines; anything this large is not one.
constexpr size_t kMaxConfigBytes = 1 << 20;

// Whether an entry is at `path` (a dangling link counts: reading it then
// says what is wrong). One that cannot be seen, under a home directory
// that user may not search (sudo -u with HOME left as it was), is not:
// the search goes on.
bool IsThere(const std::string& path) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  return !ec && status.type() != std::filesystem::file_type::not_found;
}

// The whole file, or false with errno's reason in `*error`.
bool ReadWhole(const std::string& path, std::string* text, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  char buffer[8192];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    text->append(buffer, got);
    if (text->size() > kMaxConfigBytes) {
      *error = path + ": cannot read: larger than 1 MiB, which no configuration file is";
      return false;
    }
  }
  if (std::ferror(file.get())) {
    *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string Where(const std::string& path, const toml::source_region& at) {
  return path + ":" + std::to_string(at.begin.line) + ":" + std::to_string(at.begin.column) + ": ";
}

// A key as it may be shown: quoted, its control bytes left to the caller's
// escaping of the whole line.
std::string Quoted(const toml::key& key) { return "\"" + std::string(key.str()) + "\""; }

bool ReadDrives(const std::string& path, const toml::table& drives, ConfigFile* config, std::string* error) {
  for (const auto& [key, value] : drives) {
    std::string_view name = key.str();
    char letter = name.size() == 1 ? name[0] : '\0';
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') {
      *error = Where(path, key.source()) + "[drives]: " + Quoted(key) + " is not a drive letter (A to Z)";
      return false;
    }
    const std::string drive = std::string(1, letter) + ":";
    const toml::value<std::string>* dir = value.as_string();
    if (dir == nullptr) {
      *error = Where(path, value.source()) + "[drives]: " + drive +
               " must be a string naming a directory, such as \"/srv/bbs/c\"";
      return false;
    }
    if (dir->get().empty()) {
      *error = Where(path, value.source()) + "[drives]: " + drive + " is an empty string; it must name a directory";
      return false;
    }
    size_t index = static_cast<size_t>(letter - 'A');
    if (config->has_drive[index]) {
      *error = Where(path, key.source()) + "[drives]: " + drive + " is given twice (upper and lower case are one letter)";
      return false;
    }
    config->has_drive[index] = true;
    config->drives[index] = dir->get();
  }
  return true;
}

bool ReadXferstat(const std::string& path, const toml::table& section, ConfigFile* config, std::string* error) {
  for (const auto& [key, value] : section) {
    if (key.str() != "host") {
      *error = Where(path, key.source()) + "[xferstat]: unknown key " + Quoted(key) + " (the one key is host)";
      return false;
    }
    const toml::value<std::string>* host = value.as_string();
    if (host == nullptr || host->get().empty()) {
      *error = Where(path, value.source()) +
               "[xferstat]: host must be a string naming the directory of STATUS.DAT, such as 'C:\\BBS'";
      return false;
    }
    config->xferstat_host = host->get();
  }
  return true;
}

}  // namespace

bool FindConfigFile(const std::string& system_file, std::string* path) {
  if (const char* named = std::getenv("XFERBY_CONFIG")) {
    *path = named;
    return !path->empty();
  }
  // A relative or empty XDG_CONFIG_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string user_dir;
  if (xdg != nullptr && xdg[0] == '/') {
    user_dir = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    user_dir = std::string(home) + "/.config";
  }
  if (!user_dir.empty() && IsThere(user_dir + "/xferby/xferby.toml")) {
    *path = user_dir + "/xferby/xferby.toml";
    return true;
  }
  if (IsThere(system_file)) {
    *path = system_file;
    return true;
  }
  return false;
}

bool ReadConfigFile(const std::string& path, ConfigFile* config, std::string* error) {
  ConfigFile read;
  read.path = path;
  std::string text;
  if (!ReadWhole(path, &text, error)) return false;
  toml::table root;
  try {
    root = toml::parse(text, path);
  } catch (const toml::parse_error& e) {
    *error = Where(path, e.source()) + std::string(e.description());
    return false;
  }
  for (const auto& [key, value] : root) {
    if (key.str() == "drives" || key.str() == "xferstat") {
      const toml::table* table = value.as_table();
      if (table == nullptr) {
        *error = Where(path, key.source()) + std::string(key.str()) + " must be a table: [" +
                 std::string(key.str()) + "]";
        return false;
      }
      bool ok = key.str() == "drives" ? ReadDrives(path, *table, &read, error)
                                      : ReadXferstat(path, *table, &read, error);
      if (!ok) return false;
    } else {
      *error = Where(path, key.source()) + "unknown table or key " + Quoted(key) +
               " (the file holds [drives] and [xferstat])";
      return false;
    }
  }
  *config = read;
  return true;
}

bool LoadConfigFile(ConfigFile* config, std::string* error) {
  std::string path;
  if (!FindConfigFile(kSystemFile, &path)) {
    *config = ConfigFile{};
    return true;
  }
  return ReadConfigFile(path, config, error);
}
