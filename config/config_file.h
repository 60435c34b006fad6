#pragma once
// The configuration file xferby.toml, read by both commands: the host
// directory of each drive letter ([drives]) and xferstat's default DATADIR
// ([xferstat] host).

#include <array>
#include <string>

struct ConfigFile {
  std::string path;                     // the file that was read; "" for none
  std::array<std::string, 26> drives;   // [drives], by letter 'A' to 'Z'
  std::array<bool, 26> has_drive{};     // whether the file names that drive
  std::string xferstat_host;            // [xferstat] host; "" when not given
};

// Where the file is: $XFERBY_CONFIG when that is set (set to "", no file
// is read), otherwise ${XDG_CONFIG_HOME:-~/.config}/xferby/xferby.toml when
// it exists, otherwise `system_file` when it exists. False when there is
// no file to read.
bool FindConfigFile(const std::string& system_file, std::string* path);

// Reads and checks the file at `path`. On failure `*error` is one line,
// without a line end, that names the file (with the line and column where
// there is one) and what is wrong.
bool ReadConfigFile(const std::string& path, ConfigFile* config, std::string* error);

// Both: finds the file (under /etc/xferby when nothing else is there) and
// reads it. No file at all is no failure: `config` is then empty.
bool LoadConfigFile(ConfigFile* config, std::string* error);
