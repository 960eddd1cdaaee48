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

// One entry of a listing by name: what the file dialog needs to split a
// directory into its files and its subdirectories.
struct NamedEntry {
  std::string name;  // as stored on disk, no directory part
  bool directory = false;  // links followed
};

// Every entry of directory (empty: the current directory) but "." and "..",
// in the directory's own order. Most entries are not examined, because the
// directory records their kind; a link, or an entry whose kind the file
// system does not record, is examined, and left out when that fails (a
// dangling link, a link loop). A directory that cannot be read gives an
// empty list.
std::vector<NamedEntry> ListDirectory(std::string_view directory);

// True when this user may enter the directory (whether or not it may list
// it), so that a directory tree can lead into it.
bool CanEnterDirectory(std::string_view path);

}  // namespace platform
