/*
 * Answers what a name typed or chosen in a dialog stands for. ResolveTypedName makes a full path
 * of typed text, while the other functions classify a name by asking the file system anew at each
 * call, so no state is kept between them. IsValidFileName builds on both IsDirectory, for the
 * directory part, and FileMissing, for a name with wildcard characters.
 */
#include "files/file_names.h"

#include <optional>

#include "platform/current_directory.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/user_directories.h"

namespace files {

namespace {

constexpr std::string_view kWildcards = "*?";

bool HasWildcard(std::string_view text) { return text.find_first_of(kWildcards) != std::string_view::npos; }

}  // namespace

bool IsDirectory(std::string_view path) {
  std::string full = platform::FullPath(path);
  // A full path of one character is the root. It is settled before the trailing "/" is dropped
  // below, which would leave it empty.
  if (full.size() <= 1) return !full.empty() && platform::DriveExists(full.front());
  if (full.back() == '/') full.pop_back();
  return platform::DirectoryExists(full);
}

bool IsValidFileName(std::string_view name) {
  const platform::PathParts parts = platform::SplitPath(name);
  if (!IsDirectory(parts.directory.empty() ? std::string_view(".") : std::string_view(parts.directory)))
    return false;
  if (parts.name.empty() && parts.extension.empty()) return false;
  // A file that exists under a name with "*" or "?" is that file, not a mask.
  if (HasWildcard(parts.name) || HasWildcard(parts.extension)) return !FileMissing(name);
  return !platform::DirectoryExists(name);
}

bool FileMissing(std::string_view name) {
  const std::optional<platform::FileInfo> info = platform::GetFileInfo(name);
  constexpr std::uint8_t kNotAFile = platform::kAttrDirectory | platform::kAttrVolumeLabel;
  return !info || (info->attributes & kNotAFile) != 0;
}

std::string ResolveTypedName(std::string_view typed, std::string_view directory) {
  if (typed == "~" || typed.starts_with("~/")) {
    // Every slash after "~" goes too: "~//a" leaves "a", while a "/" left in front would make the
    // rest an absolute name.
    typed.remove_prefix(1);
    while (!typed.empty() && typed.front() == '/') typed.remove_prefix(1);
    std::string home = platform::FullPath(platform::UserHomeDirectory());
    if (home.empty() || home.back() != '/') home += '/';
    return typed.empty() ? home : platform::FullPath(typed, home);
  }
  if (!typed.empty() && typed.front() == '/') return platform::FullPath(typed);
  return platform::FullPath(platform::JoinPath(directory, typed));
}

}  // namespace files
