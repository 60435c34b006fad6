// xferby: which files did a given user upload?

#include <string>

#include "app/command_line.h"
#include "app/run_sequence.h"
#include "config/config_file.h"
#include "console/console.h"
#include "console/memory_exhaustion.h"
#include "console/run_end.h"
#include "dos/command_memory_end.h"
#include "dos/dos_files.h"
#include "dos/drive_table.h"
#include "platform/stderr_line.h"

// The first allocations, before main, may fail under an address-space limit;
// until the console starts (and installs the run's own end) there is no
// screen, report or terminal to see to.
__attribute__((init_priority(101))) CommandMemoryEnd memory_end("xferby", kDosNotEnoughMemory);

int main(int argc, char** argv) {
  // Before anything may open a descriptor in its place.
  NoteStandardOutputAtStart();
  std::string info;
  if (HandleInformationOptions(argc - 1, argv + 1, &info)) return WriteInformationText(info);
  // A configuration file that cannot be used ends the run before any
  // screen is drawn.
  ConfigFile config;
  std::string config_error;
  if (!LoadConfigFile(&config, &config_error)) {
    WriteStandardErrorLine(config_error);
    return kExitUsage;
  }
  SetConfiguredDrives(config.drives, config.has_drive);
  // The console's break and signals end the run as every other end does.
  SetConsoleEnd(EndRunOnBreakOrSignal);
  InstallMemoryExhaustionEnd();
  StartConsole();
  RunXferby(argc - 1, argv + 1);
}
