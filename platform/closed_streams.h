#pragma once
// Standard input, output and error as the run expects to find them.

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, read
// only, so that no file the run opens later (the signal pipe, the report)
// takes its number. Input then ends at once, and a write to output or error
// fails as it would have on the closed descriptor.
void OpenClosedStandardStreams();
// Puts the stand-in for a closed descriptor in place of standard input, so
// that input ends at once: for a run that can read no key from its terminal.
void EndStandardInput();
// Whether descriptor 1, standard output, is closed now.
bool StandardOutputIsClosed();
