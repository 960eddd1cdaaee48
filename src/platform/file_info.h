#pragma once
// What the shell knows about one file: DOS attributes derived from the
// file's status, its size and its modification time.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace platform {

// DOS attribute bits. Volume labels do not exist here, so kAttrVolumeLabel is
// never set; it is named because the file dialogs test for it.
inline constexpr std::uint8_t kAttrReadOnly = 0x01;     // the user may not write it
inline constexpr std::uint8_t kAttrHidden = 0x02;       // the name begins with '.'
inline constexpr std::uint8_t kAttrSystem = 0x04;       // a device, pipe or socket
inline constexpr std::uint8_t kAttrVolumeLabel = 0x08;  // never set
inline constexpr std::uint8_t kAttrDirectory = 0x10;
inline constexpr std::uint8_t kAttrArchive = 0x20;      // a regular file

struct FileInfo {
  std::uint8_t attributes = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;  // since 1970, for comparing which file is newer
  LocalDateTime modified;            // the same moment in local time, for showing
  unsigned permissions = 0;          // the permission bits of the mode (0777)
};

// Follows symbolic links, as opening the file would. Nothing when the file
// does not exist or cannot be examined.
std::optional<FileInfo> GetFileInfo(std::string_view path);

// True when path names something that is not a directory (a plain file).
bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);

}  // namespace platform
