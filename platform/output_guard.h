#pragma once
// A run never reads a file it writes: the identity (device and inode) of
// each output is noted before the first host file is opened, and an open
// of a host file that turns out to be one of them fails with
// kIsTheRunsOutput (platform/failure_reason.h), so the host's file is neither
// read as data nor later replaced by the output.

#include <string>

// Notes the regular file at host path `path` (not following a link, as
// the output replaces a link rather than writing through it). Nothing is
// noted when nothing, or no regular file, is there.
void GuardOutputPath(const std::string& path);
// Notes the file open on descriptor `fd` when it is a regular file.
void GuardOutputDescriptor(int fd);
// Whether the file of these identity numbers is a noted output.
bool IsGuardedOutput(unsigned long long device, unsigned long long inode);
// Notes the directory at `dir` (a link at it followed, as the tree that
// replaces it follows it) as a tree the run replaces whole: no file inside
// it is read, for it would be removed with the old tree.
void GuardOutputTree(const std::string& dir);
// Whether the file at host path `path` lies inside a noted tree.
bool IsInGuardedTree(const std::string& path);
// Whether the file at host path `path` (a link followed, as a read follows
// it) is a noted output or lies inside a noted tree.
bool IsGuardedOutputPath(const std::string& path);
// Forgets every noted output (tests).
void ClearGuardedOutputs();
