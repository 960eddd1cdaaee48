#include "platform/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "platform/file_mask.h"
#include "platform/file_status.h"
#include "platform/paths.h"

namespace platform {

namespace {

constexpr std::uint8_t kSelectiveAttributes = kAttrHidden | kAttrSystem | kAttrDirectory;

bool Admitted(std::uint8_t entryAttributes, std::uint8_t searchAttributes) {
  return (entryAttributes & kSelectiveAttributes & ~searchAttributes) == 0;
}

// The entry examined relative to the open directory, which spares the
// system walking the whole path again for every entry of a large one.
std::optional<FileInfo> EntryInfo(int directory, const char* name) {
  struct stat status {};
  if (fstatat(directory, name, &status, 0) != 0) return std::nullopt;
  return FileInfoFromStatus(status, faccessat(directory, name, W_OK, 0) == 0, name);
}

// Whether the entry is a directory (links followed), from the kind the
// directory records when it records one; nothing when it cannot be examined.
std::optional<bool> IsDirectoryEntry(int directory, const struct dirent& found) {
  switch (found.d_type) {
    case DT_DIR:
      return true;
    case DT_REG:
    case DT_FIFO:
    case DT_CHR:
    case DT_BLK:
    case DT_SOCK:
      return false;
    default: {  // a link, or a file system that leaves the kind unknown
      struct stat status {};
      if (fstatat(directory, found.d_name, &status, 0) != 0) return std::nullopt;
      return S_ISDIR(status.st_mode);
    }
  }
}

// The directory stream of a path, or null when it cannot be read.
DIR* OpenDirectory(std::string_view directory) {
  std::string where = directory.empty() ? std::string(".") : std::string(directory);
  return IsUsablePath(where) ? opendir(where.c_str()) : nullptr;
}

bool IsLinkName(std::string_view name) { return name == "." || name == ".."; }

}  // namespace

std::vector<DirectoryEntry> SearchDirectory(std::string_view directory, std::string_view mask,
                                            std::uint8_t attributes) {
  std::vector<DirectoryEntry> entries;
  DIR* stream = OpenDirectory(directory);
  if (stream == nullptr) return entries;
  while (const struct dirent* found = readdir(stream)) {
    std::string_view name = found->d_name;
    if (IsLinkName(name) || !MatchesFileMask(name, mask)) continue;
    std::optional<FileInfo> info = EntryInfo(dirfd(stream), found->d_name);
    if (!info || !Admitted(info->attributes, attributes)) continue;
    entries.push_back(DirectoryEntry{std::string(name), *info});
  }
  closedir(stream);
  return entries;
}

std::vector<NamedEntry> ListDirectory(std::string_view directory) {
  std::vector<NamedEntry> entries;
  DIR* stream = OpenDirectory(directory);
  if (stream == nullptr) return entries;
  while (const struct dirent* found = readdir(stream)) {
    std::string_view name = found->d_name;
    if (IsLinkName(name)) continue;
    if (std::optional<bool> isDirectory = IsDirectoryEntry(dirfd(stream), *found))
      entries.push_back(NamedEntry{std::string(name), *isDirectory});
  }
  closedir(stream);
  return entries;
}

bool CanEnterDirectory(std::string_view path) {
  if (!IsUsablePath(path)) return false;
  return access(std::string(path).c_str(), X_OK) == 0;
}

}  // namespace platform
