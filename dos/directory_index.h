#pragma once
// Case-insensitive look-ups of names in host directories. Each directory is
// read once and kept as an index from the upper-cased name to the entries
// with that name. A look-up asks the directory's state (one stat, as the
// look-up of the name itself would cost) and reads the directory again only
// when it changed since it was read, or changed too close to the read for
// its timestamps to tell; a look-up that may trust a match the index holds
// asks nothing then. Safe to call from several threads.

#include <string>

// The entry of `dir` ("" is the current directory) that `name` means: the
// name itself when the directory holds it, otherwise the first entry in
// byte order equal to it without regard to ASCII case. False when there is
// none or the directory cannot be read; `*read_errno`, when given, is then
// the reason the directory could not be read (0 when it was read). With
// `trust_a_match`, a name the index of a settled directory matches is
// answered from it alone.
bool MatchDirectoryEntry(const std::string& dir, const std::string& name, std::string* entry,
                         bool trust_a_match = false, int* read_errno = nullptr);

// How many times a directory was read since the start (for tests).
long DirectoryReadsForTest();
