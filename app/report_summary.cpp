/*
 * Words the closing line of a terminal run and works out the absolute path it names.
 */
#include "app/report_summary.h"

#include "dos/dos_path.h"
#include "platform/current_directory.h"
#include "text/cp437.h"

namespace {

std::string Counted(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string ReportSummaryLine(const std::string& report_path, const Text& uploader, int64_t files, int64_t bytes) {
  // The handle is in code page 437, while the line goes out as UTF-8.
  const std::string name = Cp437StringToUtf8(uploader);
  if (files == 0) return name + " has no uploads; the report " + report_path + " lists none";
  return "the report " + report_path + " lists " + Counted(files, "file", "files") + " of " + name + "'s, " +
         Counted(bytes, "byte", "bytes");
}

std::string HostPathInCurrentDirectory(const std::string& dos_name) {
  std::string path;
  // A name that cannot be mapped to a host path is shown as it was given.
  if (!OwnNameToHostPath(dos_name, &path)) path = dos_name;
  if (!path.empty() && path[0] == '/') return path;
  const std::string dir = CurrentDirectory();
  // With the current directory unknown, the relative path is still returned.
  if (dir.empty()) return path;
  // The root already ends in a slash, so it gives /XFERBY.TXT rather than //XFERBY.TXT.
  return (dir == "/" ? dir : dir + "/") + path;
}
