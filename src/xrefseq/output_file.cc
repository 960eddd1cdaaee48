#include "xrefseq/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace xrefseq {

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr std::size_t kTemporaryNameRoom = 200;

// The file a write to path replaces, found before anything is written.
struct Target {
  std::string path;
  bool exists = false;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

bool Refuse(int reason) {
  errno = reason;
  return false;
}

// Most links followed before the chain counts as a loop, as the system's.
constexpr int kMaxLinks = 40;

// The link's destination, relative to the link's own directory.
bool FollowLink(std::string& path) {
  char destination[PATH_MAX];
  ssize_t length = readlink(path.c_str(), destination, sizeof destination - 1);
  if (length < 0) return false;
  std::string next(destination, static_cast<std::size_t>(length));
  std::size_t slash = path.rfind('/');
  if ((next.empty() || next.front() != '/') && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
  path = next;
  return true;
}

// On failure errno tells why.
bool FindTarget(const std::string& path, Target& target) {
  target.path = path;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  // In a shared directory a stranger's link could point anywhere, so every
  // link of a chain must be the user's.
  for (int links = 0; S_ISLNK(status.st_mode); ++links) {
    if (status.st_uid != geteuid()) return Refuse(EPERM);
    if (links == kMaxLinks) return Refuse(ELOOP);
    if (!FollowLink(target.path) || lstat(target.path.c_str(), &status) != 0) return false;
  }
  if (!S_ISREG(status.st_mode)) return Refuse(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
  target.exists = true;
  target.mode = status.st_mode & 07777;
  target.owner = status.st_uid;
  target.group = status.st_gid;
  return true;
}

mode_t ModeForNewFile() {
  mode_t mask = umask(0);
  umask(mask);
  return kNewFileMode & ~mask;
}

// Gives the replacement the target's owner and group where the system
// lets us; when it does not, the file simply becomes the writer's.
void KeepOwner(int descriptor, const Target& target) {
  if (fchown(descriptor, target.owner, target.group) != 0)
    (void)!fchown(descriptor, static_cast<uid_t>(-1), target.group);
}

bool WriteAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    ssize_t count = write(descriptor, content.data(), content.size());
    if (count < 0 && errno == EINTR) continue;
    if (count == 0) errno = EIO;
    if (count <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::string_view content) {
  Target target;
  if (path.empty() || !FindTarget(path, target)) return false;

  std::size_t slash = target.path.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : target.path.substr(0, slash + 1);
  std::string name = target.path.substr(directory.size()).substr(0, kTemporaryNameRoom);
  std::string temporary = directory + "." + name + ".XXXXXX";
  int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return false;

  if (target.exists) KeepOwner(descriptor, target);
  bool written = fchmod(descriptor, target.exists ? target.mode : ModeForNewFile()) == 0 &&
                 WriteAll(descriptor, content) && fsync(descriptor) == 0;
  int failure = written ? 0 : errno;
  if (close(descriptor) != 0 && failure == 0) failure = errno;
  if (failure == 0 && rename(temporary.c_str(), target.path.c_str()) != 0) failure = errno;
  if (failure == 0) return true;
  unlink(temporary.c_str());
  errno = failure;
  return false;
}

}  // namespace xrefseq
