#include "platform/safe_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/own_links.h"
#include "platform/paths.h"
#include "platform/write_all.h"

namespace platform {

namespace {

// What the target is, found out before anything is written.
struct Target {
  std::string path;  // the file to replace (a followed link's destination)
  bool exists = false;
  struct stat status {};
};

constexpr std::size_t kTemporaryNameRoom = 200;

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

Outcome FindTarget(const std::string& path, Target& target) {
  std::string what = "cannot write " + path;
  target.path = path;
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) return Outcome::success();
    return Outcome::fromErrno(errno, what);
  }
  if (Outcome followed = FollowOwnLinks(target.path, link, what); !followed) return followed;
  if (S_ISDIR(link.st_mode)) return Outcome::fromErrno(EISDIR, what);
  if (!S_ISREG(link.st_mode)) return Outcome::failure(what, "not a regular file");
  target.exists = true;
  target.status = link;
  return Outcome::success();
}

// Writes and flushes the temporary file; on failure errno tells why.
bool FillTemporary(int descriptor, std::string_view content, const Target& target, unsigned newFileMode,
                   bool keepMode) {
  bool oldMode = target.exists && keepMode;
  mode_t mode = oldMode ? (target.status.st_mode & 0777) : (newFileMode & 0777 & ~CurrentUmask());
  // The replacement is the user's: handed to the old file's owner, it would
  // be theirs to change. It keeps the group where it can, which matters for
  // shared project directories.
  if (target.exists) (void)fchown(descriptor, static_cast<uid_t>(-1), target.status.st_gid);
  if (fchmod(descriptor, mode) != 0) return false;
  if (!WriteAll(descriptor, content)) {
    if (errno == 0) errno = EIO;
    return false;
  }
  return fsync(descriptor) == 0;
}

void SyncDirectory(const std::string& directory) {
  int descriptor = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// The file at the end of path's links, when the user may follow them.
Outcome FindUsableTarget(const std::string& name, Target& target) {
  if (!IsUsablePath(name)) return Outcome::fromErrno(ENOENT, "cannot write " + name);
  return FindTarget(name, target);
}

Outcome ReplaceTarget(const std::string& name, const Target& target, std::string_view content,
                      unsigned newFileMode, bool keepMode) {
  PathParts parts = SplitPath(target.path);
  // The temporary name must stay a legal name however long the target's is.
  std::string fileName = (parts.name + parts.extension).substr(0, kTemporaryNameRoom);
  std::string temporary = parts.directory + "." + fileName + ".XXXXXX";
  int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0)
    return Outcome::fromErrno(errno, "cannot create a temporary file in " +
                                         (parts.directory.empty() ? std::string(".") : parts.directory));

  bool filled = FillTemporary(descriptor, content, target, newFileMode, keepMode);
  int failure = filled ? 0 : errno;
  if (close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(temporary.c_str(), target.path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    unlink(temporary.c_str());
    return Outcome::fromErrno(failure, "cannot write " + name);
  }
  SyncDirectory(parts.directory);
  return Outcome::success();
}

Outcome WriteReplacing(std::string_view path, std::string_view content, unsigned newFileMode, bool keepMode) {
  std::string name(path);
  Target target;
  if (Outcome found = FindUsableTarget(name, target); !found) return found;
  return ReplaceTarget(name, target, content, newFileMode, keepMode);
}

// Whether a file this process creates may be given group gid.
bool CanGiveGroup(gid_t gid) {
  if (geteuid() == 0 || getegid() == gid) return true;
  int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  count = getgroups(count, groups.data());
  for (int i = 0; i < count; ++i)
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  return false;
}

bool DirectoryTakesNewFiles(const std::string& directory) {
  return access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) == 0;
}

// A file whose replacement by a new one would change what it is: another
// name of it would keep the old text, or its owner or group would change,
// or the directory cannot take the replacement.
bool MustStayTheSameFile(const Target& target) {
  return target.status.st_nlink > 1 || target.status.st_uid != geteuid() || !CanGiveGroup(target.status.st_gid) ||
         !DirectoryTakesNewFiles(SplitPath(target.path).directory);
}

Outcome CheckTargetWritable(const std::string& name, const Target& target) {
  if (!target.exists) return Outcome::success();
  if ((target.status.st_mode & 0222) == 0) return Outcome::fromErrno(EACCES, "cannot write " + name);
  if (access(target.path.c_str(), W_OK) != 0) return Outcome::fromErrno(errno, "cannot write " + name);
  return Outcome::success();
}

// Writes content over the target's own bytes. Room for the whole content
// is reserved first; the rest of the old file is cut off last.
Outcome WriteInPlace(const std::string& name, const Target& target, std::string_view content) {
  int descriptor = open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return Outcome::fromErrno(errno, "cannot write " + name);
  int failure = 0;
  struct stat opened {};
  // The name may have been given to another file since it was examined.
  if (fstat(descriptor, &opened) != 0)
    failure = errno;
  else if (opened.st_dev != target.status.st_dev || opened.st_ino != target.status.st_ino)
    failure = EAGAIN;
  const auto length = static_cast<off_t>(content.size());
  if (failure == 0 && length > opened.st_size) {
    int reserved = posix_fallocate(descriptor, 0, length);
    // Not every file system can reserve room; writing then tells.
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) failure = reserved;
  }
  if (failure == 0 && !WriteAll(descriptor, content)) failure = errno != 0 ? errno : EIO;
  if (failure == 0 && ftruncate(descriptor, length) != 0) failure = errno;
  if (failure == 0 && fsync(descriptor) != 0) failure = errno;
  if (close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure != 0) return Outcome::fromErrno(failure, "cannot write " + name);
  return Outcome::success();
}

}  // namespace

Outcome CheckDocumentWritable(std::string_view path) {
  std::string name(path);
  Target target;
  if (Outcome found = FindUsableTarget(name, target); !found) return found;
  return CheckTargetWritable(name, target);
}

Outcome SaveDocumentFile(std::string_view path, std::string_view content) {
  std::string name(path);
  Target target;
  if (Outcome found = FindUsableTarget(name, target); !found) return found;
  if (Outcome writable = CheckTargetWritable(name, target); !writable) return writable;
  if (target.exists && MustStayTheSameFile(target)) return WriteInPlace(name, target, content);
  return ReplaceTarget(name, target, content, kDefaultFileMode, true);
}

Outcome SafeWriteFile(std::string_view path, std::string_view content, unsigned newFileMode) {
  return WriteReplacing(path, content, newFileMode, true);
}

Outcome SafeWritePrivateFile(std::string_view path, std::string_view content) {
  return WriteReplacing(path, content, kPrivateFileMode, false);
}

Outcome WriteNewPrivateFile(std::string_view path, std::string_view content) {
  std::string name(path);
  if (!IsUsablePath(path)) return Outcome::fromErrno(ENOENT, "cannot write " + name);
  // O_EXCL with O_CREAT never follows a link, dangling or not.
  int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
  if (descriptor < 0) return Outcome::fromErrno(errno, "cannot write " + name);
  int failure = 0;
  if (!WriteAll(descriptor, content)) failure = errno != 0 ? errno : EIO;
  if (failure == 0 && fsync(descriptor) != 0) failure = errno;
  if (close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    unlink(name.c_str());
    return Outcome::fromErrno(failure, "cannot write " + name);
  }
  SyncDirectory(SplitPath(name).directory);
  return Outcome::success();
}

}  // namespace platform
