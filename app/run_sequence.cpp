#include "app/run_sequence.h"

#include "host/status_file.h"
#include "platform/console.h"
#include "platform/run_end.h"

void StartUp(int argc, char** argv, Text& status_dir, StatusRecord& status) {
  ConsoleWindow(1, 1, 80, 24);
  ConsoleClear();
  if (argc != 1) ShowUsage();
  status_dir = CutText(UpperCase(argv[0]), kTextLimit);
  LoadStatusFile(status_dir, status);
}

void ShowUsage() {
  ConsoleWindow(1, 8, 80, 23);
  ConsoleWriteLine("The first parameter passed to this program must be the path to the ");
  ConsoleWriteLine("STATUS.DAT file.");
  ConsoleWriteLine("");
  ConsoleWriteLine("Please read the documentation for correct usage of this program.");
  ConsoleDelay(10000);
  EndRun(0);
}

void RunXferby(int argc, char** argv) {
  Text status_dir;
  StatusRecord status;
  StartUp(argc, argv, status_dir, status);
  EndRun(0);
}
