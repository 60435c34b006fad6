#pragma once
// One area's section of the report: the entries of its listing file that
// the uploader sent.

#include <cstdint>

#include "dos/dos_files.h"
#include "text/text_helpers.h"

// Reads the listing at `listing_path` (its first 79 characters) record by
// record and writes every entry whose upper-cased uploader is exactly
// `uploader_name` (its first 36 characters): the heading block before the
// first, then the entry's line; each adds its size to `bytes` and one to
// `files`. A listing that cannot be opened gets an error block in the
// report; a failed read or close ends the run.
void ScanAreaListing(const Text& listing_path, const Text& uploader_name, const Text& heading,
                     TextFile& report, int64_t& bytes, int64_t& files);
