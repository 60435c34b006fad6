// xferby: which files did a given user upload?

#include <string>

#include "app/command_line.h"
#include "app/run_sequence.h"
#include "platform/console.h"
#include "platform/run_end.h"

int main(int argc, char** argv) {
  // Before anything may open a descriptor in its place.
  NoteStandardOutputAtStart();
  std::string info;
  if (HandleInformationOptions(argc - 1, argv + 1, &info)) return WriteInformationText(info);
  StartConsole();
  RunXferby(argc - 1, argv + 1);
}
