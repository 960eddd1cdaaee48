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

}  // namespace

std::vector<DirectoryEntry> SearchDirectory(std::string_view directory, std::string_view mask,
                                            std::uint8_t attributes) {
  std::vector<DirectoryEntry> entries;
  std::string where = directory.empty() ? std::string(".") : std::string(directory);
  if (!IsUsablePath(where)) return entries;
  DIR* stream = opendir(where.c_str());
  if (stream == nullptr) return entries;
  while (const struct dirent* found = readdir(stream)) {
    std::string_view name = found->d_name;
    if (name == "." || name == ".." || !MatchesFileMask(name, mask)) continue;
    std::optional<FileInfo> info = EntryInfo(dirfd(stream), found->d_name);
    if (!info || !Admitted(info->attributes, attributes)) continue;
    entries.push_back(DirectoryEntry{std::string(name), *info});
  }
  closedir(stream);
  return entries;
}

bool CanListDirectory(std::string_view path) {
  if (!IsUsablePath(path)) return false;
  return access(std::string(path).c_str(), R_OK | X_OK) == 0;
}

}  // namespace platform
