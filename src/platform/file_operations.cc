/*
 * Deletes and renames files by path and reports errno as an Outcome whose text names the operation
 * and the path. A path that IsUsablePath refuses gives ENOENT before any system call is made.
 */
#include "platform/file_operations.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/paths.h"

namespace platform {

Outcome DeleteFile(std::string_view path) {
  std::string name(path);
  if (!IsUsablePath(path)) return Outcome::fromErrno(ENOENT, "cannot delete " + name);
  if (unlink(name.c_str()) != 0) return Outcome::fromErrno(errno, "cannot delete " + name);
  return Outcome::success();
}

Outcome DeleteRegularFile(std::string_view path) {
  std::string name(path);
  struct stat status {};
  if (!IsUsablePath(path) || lstat(name.c_str(), &status) != 0)
    return Outcome::fromErrno(IsUsablePath(path) ? errno : ENOENT, "cannot delete " + name);
  if (!S_ISREG(status.st_mode)) return Outcome::fromErrno(EPERM, "cannot delete " + name);
  return DeleteFile(path);
}

Outcome RenameFile(std::string_view from, std::string_view to) {
  std::string source(from), target(to);
  std::string what = "cannot rename " + source + " to " + target;
  if (!IsUsablePath(from) || !IsUsablePath(to)) return Outcome::fromErrno(ENOENT, what);
  // With RENAME_NOREPLACE the kernel checks the target and renames in one step, giving EEXIST when
  // the target is there.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return Outcome::success();
  // Only EINVAL and ENOSYS, a flag or call that is not supported, lead to the fallback below.
  if (errno != EINVAL && errno != ENOSYS) return Outcome::fromErrno(errno, what);
  // The file system cannot refuse an existing target by itself.
  struct stat status {};
  // lstat makes a dangling link count as an existing target too.
  if (lstat(target.c_str(), &status) == 0) return Outcome::fromErrno(EEXIST, what);
  if (rename(source.c_str(), target.c_str()) != 0) return Outcome::fromErrno(errno, what);
  return Outcome::success();
}

}  // namespace platform
