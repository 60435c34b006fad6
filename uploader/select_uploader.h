#pragma once
// The uploader dialog: a typed handle, or a user number looked up in USER.LST.

#include "text/text_helpers.h"

// Yields the handle whose uploads are reported; `user_list_dir` is the
// directory to which "USER.LST" is appended directly. File errors end the run.
void SelectUploader(Text& uploader_name, const Text& user_list_dir);
