/*
 * Holds a directory and a flag per drive, replaced whole and looked up by letter.
 */
#include "dos/drive_table.h"

namespace {

std::array<std::string, 26> configured_dirs;
std::array<bool, 26> configured{};

}  // namespace

void SetConfiguredDrives(const std::array<std::string, 26>& dirs, const std::array<bool, 26>& named) {
  configured_dirs = dirs;
  configured = named;
}

bool ConfiguredDrive(char letter, std::string* dir) {
  // Lower case is refused too, so the index stays within 0 to 25.
  if (letter < 'A' || letter > 'Z') return false;
  size_t index = static_cast<size_t>(letter - 'A');
  if (!configured[index]) return false;
  *dir = configured_dirs[index];
  return true;
}
