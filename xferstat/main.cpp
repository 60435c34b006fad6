// xferstat: reports for scripts, bulletins and the web from a board's file areas.

#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "dos/command_memory_end.h"
#include "dos/drive_table.h"
#include "platform/ending_signals.h"
#include "platform/closed_streams.h"
#include "platform/standard_io.h"
#include "platform/stderr_line.h"
#include "xferstat/command_line.h"
#include "xferstat/run.h"

// The first allocations, before main, may fail under an address-space limit.
__attribute__((init_priority(101))) CommandMemoryEnd memory_end("xferstat", 2);

int main(int argc, char** argv) {
  // A closed standard error must not be the -o file's descriptor, or the
  // warnings would be written into the report.
  OpenClosedStandardStreams();
  FailWritesPastTheSizeLimit();
  ConfigFile config;
  std::string config_error;
  if (!LoadConfigFile(&config, &config_error)) {
    WriteStandardError("xferstat: " + EscapeForStandardError(config_error) + "\n");
    return 2;
  }
  SetConfiguredDrives(config.drives, config.has_drive);
  Options options;
  std::string message;
  switch (ParseCommandLine(argc, argv, config.xferstat_host, &options, &message)) {
    case CommandLineEnd::Shown:
      std::fputs(message.c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 2;
    case CommandLineEnd::Usage: WriteStandardError(message); return 2;
    case CommandLineEnd::Run: break;
  }
  options.config_file = config.path;
  return RunXferstat(options);
}
