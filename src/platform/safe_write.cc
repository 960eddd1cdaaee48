#include "platform/safe_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

Outcome WriteReplacing(std::string_view path, std::string_view content, unsigned newFileMode, bool keepMode) {
  std::string name(path);
  if (!IsUsablePath(path)) return Outcome::fromErrno(ENOENT, "cannot write " + name);
  Target target;
  if (Outcome found = FindTarget(name, target); !found) return found;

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

}  // namespace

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
