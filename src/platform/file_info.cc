/*
 * Turns a file's stat result into DOS-style attributes, size and times. GetFileInfo makes the
 * system calls and FileInfoFromStatus does the translation; FileExists and DirectoryExists only
 * test the directory bit of that result, so both are false for a path that cannot be examined.
 */
#include "platform/file_info.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file_status.h"
#include "platform/paths.h"

namespace platform {

namespace {

// Drops trailing slashes first, so "/home/.config/" is judged by ".config"; "." and ".." do not
// count as hidden.
bool IsHiddenName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return name.size() > 1 && name.front() == '.' && name != "..";
}

std::uint8_t KindAttribute(mode_t mode) {
  if (S_ISDIR(mode)) return kAttrDirectory;
  if (S_ISREG(mode)) return kAttrArchive;
  return kAttrSystem;
}

}  // namespace

FileInfo FileInfoFromStatus(const struct stat& status, bool writable, std::string_view name) {
  FileInfo info;
  info.attributes = KindAttribute(status.st_mode);
  if (!writable) info.attributes |= kAttrReadOnly;
  if (IsHiddenName(name)) info.attributes |= kAttrHidden;
  info.size = S_ISREG(status.st_mode) ? static_cast<std::int64_t>(status.st_size) : 0;
  info.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  info.modified = ToLocalDateTime(info.modifiedSeconds);
  info.permissions = status.st_mode & 0777;
  return info;
}

std::optional<FileInfo> GetFileInfo(std::string_view path) {
  if (!IsUsablePath(path)) return std::nullopt;
  std::string name(path);
  struct stat status {};
  if (stat(name.c_str(), &status) != 0) return std::nullopt;
  // access also reports a read-only file system, which the mode bits alone would not show; it
  // checks the real user id, not the effective one.
  return FileInfoFromStatus(status, access(name.c_str(), W_OK) == 0, path);
}

bool FileExists(std::string_view path) {
  std::optional<FileInfo> info = GetFileInfo(path);
  return info && (info->attributes & kAttrDirectory) == 0;
}

bool DirectoryExists(std::string_view path) {
  std::optional<FileInfo> info = GetFileInfo(path);
  return info && (info->attributes & kAttrDirectory) != 0;
}

}  // namespace platform
