#pragma once
// Read-ahead for a disk whose files are not in memory. Once a read of a
// host file finds its data not cached, the walk hands on the names of the
// files it will open next; a few threads open each of them, ask the system
// to read it in (POSIX_FADV_WILLNEED; for a file longer than one buffer they
// wait until it is in) and close it again, so the disk works
// on several files at once while the walk reads one. Nothing the walk reads
// or reports depends on it: the files are opened and read by the walk as
// they always are, the threads only warm the cache.
//
// XFERBY_READ_AHEAD=off in the environment switches it off; =on turns it on
// from the start (for tests and the benchmark).

#include <string>
#include <vector>

enum class ReadAheadMode { Auto, Off, On };

// Whether the walk should hand on the names it will open: read-ahead is on,
// or a read found its data not in memory. Cheap: one load.
bool ReadAheadWanted();
// Whether the calling thread is one of the read-ahead threads, whose
// allocation failures end the read-ahead instead of the run.
bool OnReadAheadThread();
// Hands on DOS names (each cut to 79 characters) the walk will open soon,
// in the order it will open them. Names are dropped when the threads
// already have many waiting.
void ReadAheadFiles(const std::vector<std::string>& dos_names);

// For the file layer: whether a read should first be tried without
// waiting for the disk (the way a cold cache is noticed), and that one was
// found cold or that the system cannot tell.
bool ReadAheadProbing();
void NoteColdRead();
void NoteProbeUnsupported();
// Stops the threads and waits until none holds a file open: an open that
// failed for lack of descriptors tries again after this, so read-ahead never
// costs the walk a file. Read-ahead stays off for the rest of the run.
// Returns whether the threads had been started (and so may have held one).
bool StopReadAhead();

// Tests choose the mode (the environment is read once, at the first call,
// unless a test set one first) and can wait until every name handed on was
// dealt with.
void SetReadAheadModeForTest(ReadAheadMode mode);
// While set, names handed on go to `observer` instead of the threads.
void SetReadAheadObserverForTest(void (*observer)(const std::string& dos_name));
void WaitForReadAheadForTest();
long FilesReadAheadForTest();
