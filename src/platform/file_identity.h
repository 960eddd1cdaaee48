#pragma once
// Which file a name leads to and which version of it is there: enough to
// tell that another program replaced or changed a file since the editor
// read or wrote it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// A file's device and inode (which file), and its size and modification
// time in nanoseconds (which version of it).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file path leads to (links followed); nothing when
// there is no such file or it cannot be examined.
std::optional<FileIdentity> GetFileIdentity(std::string_view path);

}  // namespace platform
