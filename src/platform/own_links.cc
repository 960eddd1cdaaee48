#include "platform/own_links.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/paths.h"

namespace platform {

namespace {

// Most links followed before the chain counts as a loop, as the system's.
constexpr int kMaxLinks = 40;

// The link's destination, relative to the link's own directory.
bool FollowLink(std::string& path) {
  char destination[PATH_MAX];
  ssize_t length = readlink(path.c_str(), destination, sizeof destination - 1);
  if (length < 0) return false;
  std::string next(destination, static_cast<std::size_t>(length));
  if (next.empty() || next.front() != '/') next = SplitPath(path).directory + next;
  path = next;
  return true;
}

}  // namespace

Outcome FollowOwnLinks(std::string& path, struct stat& status, std::string_view what) {
  for (int links = 0; S_ISLNK(status.st_mode); ++links) {
    if (status.st_uid != geteuid()) return Outcome::failure(what, "a link owned by another user");
    if (links == kMaxLinks) return Outcome::fromErrno(ELOOP, what);
    if (!FollowLink(path)) return Outcome::fromErrno(errno, what);
    if (lstat(path.c_str(), &status) != 0) return Outcome::fromErrno(errno, what);
  }
  return Outcome::success();
}

}  // namespace platform
