/*
 * Judges a file or directory by its type, owner and write bits before its contents are used. The
 * three public checks differ only in the EntryKind they hand to CheckEntry, which looks at the
 * entry itself, walks any links the user owns, and then tests what the chain ends at. The first
 * test that fails supplies the text of the result.
 */
#include "platform/ownership.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/own_links.h"

namespace platform {

namespace {

constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

enum class EntryKind { kDirectory, kOwnFile, kTrustedFile };

Outcome CheckEntry(std::string_view path, EntryKind kind) {
  std::string name(path);
  std::string what = "cannot use " + name;
  const bool directory = kind == EntryKind::kDirectory;
  // A directory's name that ends in "/" would make lstat follow a last
  // link unchecked.
  while (directory && name.size() > 1 && name.back() == '/') name.pop_back();
  struct stat status {};
  if (lstat(name.c_str(), &status) != 0) return Outcome::fromErrno(errno, what);
  // From here on name and status describe the end of the chain, so the tests below apply to the
  // destination and not to the link.
  if (Outcome followed = FollowOwnLinks(name, status, what); !followed) return followed;
  if (directory && !S_ISDIR(status.st_mode)) return Outcome::fromErrno(ENOTDIR, what);
  if (!directory && !S_ISREG(status.st_mode)) return Outcome::failure(what + ": not a regular file");
  const bool trusted = kind == EntryKind::kTrustedFile;
  if (status.st_uid != geteuid() && !(trusted && status.st_uid == 0))
    return Outcome::failure(what + ": owned by another user");
  // Mode 0664 passes for a trusted file, where only S_IWOTH counts, but fails for an own file,
  // since 0664 & 0022 leaves 0020.
  if (status.st_mode & (trusted ? S_IWOTH : kWritableByOthers)) return Outcome::failure(what + ": others may write it");
  return Outcome::success();
}

}  // namespace

Outcome CheckPrivateDirectory(std::string_view path) { return CheckEntry(path, EntryKind::kDirectory); }

Outcome MakeOwnDirectoryPrivate(std::string_view path) {
  std::string name(path);
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  struct stat status {};
  // The directory itself, never a link's destination.
  if (lstat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
      (status.st_mode & kWritableByOthers) != 0)
    (void)chmod(name.c_str(), 0700);
  // The result of chmod is ignored because this fresh lstat sees whether the write bits are really
  // gone.
  return CheckPrivateDirectory(path);
}

Outcome CheckOwnFile(std::string_view path) { return CheckEntry(path, EntryKind::kOwnFile); }

Outcome CheckTrustedFile(std::string_view path) { return CheckEntry(path, EntryKind::kTrustedFile); }

}  // namespace platform
