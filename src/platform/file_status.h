#pragma once
// The platform's own step from a file's status to what the shell knows
// about it, shared by single look-ups and directory listings.

#include <sys/stat.h>

#include <string_view>

#include "platform/file_info.h"

namespace platform {

// status: the file's status (links followed); writable: whether this user
// may write it; name: its last path component, which tells hidden names.
FileInfo FileInfoFromStatus(const struct stat& status, bool writable, std::string_view name);

}  // namespace platform
