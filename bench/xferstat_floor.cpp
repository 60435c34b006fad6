// xferstat_floor DIR: the read floor of a whole process, for comparing
// whole-process processor times: every listing file under DIR/c/FILES read
// with read() into a 64 KiB buffer, every 147-byte record's uploader
// length byte touched, the count printed.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xferstat_floor BBS_DIR\n");
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/c/FILES";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return 1;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) names.push_back(e->d_name);
  closedir(d);
  static char buffer[64 * 1024 + 147];
  uint64_t touched = 0, records = 0;
  for (const std::string& name : names) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".DIR") continue;
    int fd = open((dir + "/" + name).c_str(), O_RDONLY);
    if (fd < 0) return 1;
    size_t carried = 0;
    for (;;) {
      ssize_t n = read(fd, buffer + carried, 64 * 1024);
      if (n <= 0) break;
      size_t have = carried + static_cast<size_t>(n), at = 0;
      for (; at + 147 <= have; at += 147, ++records) touched += static_cast<unsigned char>(buffer[at + 97]);
      carried = have - at;
      for (size_t i = 0; i < carried; ++i) buffer[i] = buffer[at + i];
    }
    close(fd);
  }
  std::printf("%llu records %llu\n", static_cast<unsigned long long>(records),
              static_cast<unsigned long long>(touched));
  return 0;
}
