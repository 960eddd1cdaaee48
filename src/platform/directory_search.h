#pragma once
// Listing a directory like DOS find first / find next: the entries whose
// names match a mask and whose attributes the search admits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_info.h"

namespace platform {

struct DirectoryEntry {
  std::string name;  // as stored on disk, no directory part
  FileInfo info;
};

// The entries of directory (empty: the current directory) whose names
// match mask (see MatchesFileMask). As with DOS, plain files are always
// admitted, while an entry that is hidden, a system entry or a directory is
// admitted only when `attributes` holds each of those bits it has.
// "." and "..", and entries that vanish or cannot be examined while the
// listing runs, are left out; a directory that cannot be read gives an
// empty list. The order is the directory's own; callers sort.
std::vector<DirectoryEntry> SearchDirectory(std::string_view directory, std::string_view mask,
                                            std::uint8_t attributes);

// True when this user may both list the directory and enter it, so that a
// directory tree can show what lies below it.
bool CanListDirectory(std::string_view path);

}  // namespace platform
