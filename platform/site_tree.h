#pragma once
// A directory tree published whole: the new tree is written beside the
// published one and swapped in with one rename (RENAME_EXCHANGE), so a
// reader of the directory sees the old tree or the new, never a mix or a
// missing file. The old tree is removed after. A file of the new tree whose
// bytes equal those of the same path in the old tree takes the old file's
// times, so rsync and caches pass it over.
//
// The directory named is followed once when it is a symbolic link (a web
// root often is one); nothing inside either tree is ever followed, and
// every path inside comes from the caller as '/'-separated components.
// One run at a time: a second run on the same directory fails with EBUSY.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct SiteTree {
  int parent_fd = -1;       // the directory that holds the tree
  std::string name;         // the tree's name in it, after a link at it was followed
  std::string stage_name;   // the new tree's name in it while it is written
  int stage_fd = -1;
  int old_fd = -1;          // the published tree; -1 when there is none
  std::map<std::string, int> stage_dirs;  // directories made in the new tree
  std::map<std::string, int> old_dirs;    // the old tree's, -1 where there is none
  bool published = false;
};

// Opens the directory that holds `dir`, takes the lock and makes the new
// tree beside it (what an interrupted run left there is removed first).
// Returns 0 or an errno: ENOTDIR when `dir` is there but is not a directory,
// ELOOP when a link at `dir` names another link, EBUSY while another run
// writes the same tree.
int BeginSiteTree(const std::string& dir, SiteTree* tree);

// A file of the new tree being written. While every byte given equals the
// old tree's file at the same path, nothing is written; at the first byte
// that differs the new file is made and the equal bytes before it copied
// from the old one. A file whose bytes all equal the old one's is that file,
// hard-linked into the new tree (or, where it cannot be linked, a copy with
// its times), so it is neither written nor read twice and keeps its times.
struct SiteFile {
  std::string dir, leaf;  // the path inside the tree, split
  int fd = -1;            // the new file, once it is made
  int old_fd = -1;        // the old tree's file, while the bytes given equal its first ones
  uint64_t old_size = 0;
  bool linkable = false;  // the old file is this user's and has no other name
  uint64_t size = 0;      // bytes given
};

// Starts the file at `path` ("data/files.csv"). Returns 0 or an errno.
int CreateSiteFile(SiteTree& tree, const std::string& path, SiteFile* file);
// The next `size` bytes of the file. Returns 0 or an errno.
int WriteSiteFileBytes(SiteTree& tree, SiteFile& file, const char* data, size_t size);
// Finishes the file; its descriptors are closed either way. Returns 0 or an errno.
int FinishSiteFile(SiteTree& tree, SiteFile& file);
// Closes the file's descriptors without finishing it.
void CloseSiteFile(SiteFile& file);
// A file at `path` of `size` bytes, whole, as the three calls above.
int WriteSiteFile(SiteTree& tree, const std::string& path, const char* data, size_t size);

// An unnamed file in the new tree's file system for scratch data; it is gone
// when closed. Returns 0 or an errno.
int OpenSiteScratch(SiteTree& tree, int* fd);
// Reads up to `size` bytes at `offset`; *got is 0 at the end. Returns 0 or an errno.
int ReadScratchAt(int fd, char* data, size_t size, uint64_t offset, size_t* got);
void CloseSiteFile(int fd);

// Puts the new tree in place of the old (which is then removed) and
// releases the lock. Returns 0 or an errno; on failure the old tree is as
// it was and the new one is removed.
int PublishSiteTree(SiteTree& tree);
// Removes the new tree and releases the lock; the old tree stays.
void DiscardSiteTree(SiteTree& tree);
