// xferby: which files did a given user upload?

#include <string>

#include "app/command_line.h"
#include "app/run_sequence.h"
#include "platform/console.h"
#include "platform/memory_exhaustion.h"
#include "platform/run_end.h"

// The first allocations, before main, may fail under an address-space limit.
__attribute__((init_priority(101))) EarlyMemoryExhaustionEnd early_memory_end;

int main(int argc, char** argv) {
  // Before anything may open a descriptor in its place.
  NoteStandardOutputAtStart();
  std::string info;
  if (HandleInformationOptions(argc - 1, argv + 1, &info)) return WriteInformationText(info);
  StartConsole();
  RunXferby(argc - 1, argv + 1);
}
