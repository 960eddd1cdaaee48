#include "platform/local_socket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// The default argument reads errno at the point of the call, so nothing that may change errno can
// stand between the failing call and this one.
SocketStatus Failed(const char* call, int code = errno) { return SocketStatus{call, code}; }

// Fills a socket address with `path`; false when the path does not fit.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // A path as long as sun_path is refused as well, since the last byte must stay zero as
  // terminator: with 108 bytes, 107 is the longest path.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

int NewStreamSocket(bool nonBlocking) {
  return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
}

// Whether a process still listens on the socket file at `path`. A probe
// that cannot tell (a full backlog, any odd error) counts as alive, so
// that a working daemon is never pushed aside.
bool SomeoneListens(const sockaddr_un& address) {
  // Non-blocking, so that a full backlog fails at once instead of holding up the caller.
  int probe = NewStreamSocket(true);
  if (probe < 0) return true;
  int rc = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  int error = rc == 0 ? 0 : errno;
  ::close(probe);
  return error != ECONNREFUSED;
}

// Binds `fd` to the path, with no access for anybody but us.
int BindPrivate(int fd, const sockaddr_un& address) {
  // bind creates the file with 0777 less the umask, and 0777 without 0177 is 0600, so the file
  // never exists with wider rights. The umask belongs to the whole process and is put back right
  // after.
  mode_t previous = ::umask(0177);
  int rc = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  int error = rc == 0 ? 0 : errno;
  ::umask(previous);
  return error;
}

// Binds, replacing a stale socket file once.
int BindReplacingStale(int fd, const std::string& path, const sockaddr_un& address) {
  int error = BindPrivate(fd, address);
  if (error != EADDRINUSE) return error;
  struct stat info {};
  // ENOENT means the file went away after the failed bind, so the path is free to try again.
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? BindPrivate(fd, address) : EADDRINUSE;
  if (!S_ISSOCK(info.st_mode) || SomeoneListens(address)) return EADDRINUSE;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return EADDRINUSE;
  // There is no loop: if another process takes the path first, its EADDRINUSE goes to the caller.
  return BindPrivate(fd, address);
}

// Checks one directory of the socket directory, creating it first.
SocketStatus PreparePrivateDirectory(const std::string& dir, bool create) {
  // A directory that exists already is not an error here, but it must pass the same checks as a
  // new one.
  if (create && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return Failed("mkdir");
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0) return Failed("lstat");
  // lstat does not follow links, so a symbolic link fails S_ISDIR. Any group or other bit is
  // refused: 0750 & 077 leaves 050.
  bool privateDir = S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
  return privateDir ? SocketStatus{} : Failed("lstat", EPERM);
}

// The directory below which the socket directory is made, and the name
// of the first directory of our own in it.
std::pair<std::string, std::string> SocketDirectoryBase() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return {runtime, "quillbox"};
  // /tmp is shared by all users, so the user id keeps their directories apart.
  return {"/tmp", "quillbox-" + std::to_string(::geteuid())};
}

}  // namespace

LocalSocket::~LocalSocket() { close(); }

LocalSocket::LocalSocket(LocalSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

SocketStatus LocalSocket::close() {
  if (fd_ < 0) return {};
  // Linux releases the descriptor even when close reports EINTR, so a
  // retry could close somebody else's descriptor.
  int rc = ::close(std::exchange(fd_, -1));
  return rc == 0 || errno == EINTR ? SocketStatus{} : Failed("close");
}

IoResult LocalSocket::readExactly(std::span<char> into, std::chrono::milliseconds timeout) const {
  IoResult result;
  // The deadline is set once, so data arriving in small pieces does not extend the wait. A
  // negative timeout skips poll and leaves the waiting to recv.
  const auto deadline = Clock::now() + timeout;
  while (result.bytes < into.size()) {
    if (timeout >= std::chrono::milliseconds::zero()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd waiting{fd_, POLLIN, 0};
      // A deadline already passed is clamped to 0, not to a negative value, which poll would take
      // as waiting forever. Bytes that are already there are thus still read with a timeout of 0.
      int ready = ::poll(&waiting, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX)));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return {result.bytes, errno};
      if (ready == 0) return {result.bytes, ETIMEDOUT};
    }
    ssize_t got = ::recv(fd_, into.data() + result.bytes, into.size() - result.bytes, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {result.bytes, errno};
    if (got == 0) break;
    result.bytes += static_cast<std::size_t>(got);
  }
  return result;
}

IoResult LocalSocket::writeAll(std::span<const char> bytes) const {
  IoResult result;
  while (result.bytes < bytes.size()) {
    // send may take only part: if 60 of 100 bytes go out, the next round starts at offset 60 with
    // 40 left.
    ssize_t sent = ::send(fd_, bytes.data() + result.bytes, bytes.size() - result.bytes, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return {result.bytes, errno};
    result.bytes += static_cast<std::size_t>(sent);
  }
  return result;
}

bool LocalSocket::waitReadable(std::chrono::milliseconds timeout) const {
  pollfd waiting{fd_, POLLIN, 0};
  int ready = ::poll(&waiting, 1, static_cast<int>(std::clamp<long long>(timeout.count(), -1, INT_MAX)));
  return ready > 0;
}

std::optional<uid_t> LocalSocket::peerUserId() const {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
    return std::nullopt;
  return credentials.uid;
}

bool LocalSocket::peerIsSameUser() const {
  std::optional<uid_t> peer = peerUserId();
  return peer && *peer == ::geteuid();
}

LocalListener::~LocalListener() { close(); }

LocalListener::LocalListener(LocalListener&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      device_(other.device_),
      inode_(other.inode_) {}

LocalListener& LocalListener::operator=(LocalListener&& other) noexcept {
  if (this != &other) {
    // Must come before the members are overwritten, because close needs the old path, device and
    // inode to remove the old socket file.
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

SocketStatus LocalListener::accept(LocalSocket& connection) const {
  for (;;) {
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      // The assignment closes whatever connection the caller's object held before.
      connection = LocalSocket(fd);
      return {};
    }
    // A client that gave up while it waited in the queue is no failure of ours.
    if (errno != EINTR && errno != ECONNABORTED) return Failed("accept");
  }
}

SocketStatus LocalListener::close() {
  if (fd_ < 0) return {};
  struct stat info {};
  // The file goes before the descriptor: while this socket still listens, another ListenLocal
  // finds it alive and leaves the path alone. Device and inode tell our file from a later one of
  // the same name.
  if (::lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
    ::unlink(path_.c_str());
  int rc = ::close(std::exchange(fd_, -1));
  return rc == 0 || errno == EINTR ? SocketStatus{} : Failed("close");
}

ListenResult ListenLocal(const std::string& path) {
  ListenResult result;
  sockaddr_un address;
  if (!MakeAddress(path, address)) {
    result.status = Failed("bind", ENAMETOOLONG);
    return result;
  }
  int fd = NewStreamSocket(false);
  if (fd < 0) {
    result.status = Failed("socket");
    return result;
  }
  if (int error = BindReplacingStale(fd, path, address); error != 0) {
    ::close(fd);
    result.status = Failed("bind", error);
    return result;
  }
  struct stat info {};
  ::lstat(path.c_str(), &info);
  // Filled in before listen, so that close can remove the socket file if listen fails.
  LocalListener& listener = result.listener;
  listener.fd_ = fd;
  listener.path_ = path;
  listener.device_ = info.st_dev;
  listener.inode_ = info.st_ino;
  if (::listen(fd, 16) != 0) {
    result.status = Failed("listen");
    listener.close();
  }
  return result;
}

ReadyToRead WaitForReadable(const LocalListener* listener, std::span<const LocalSocket* const> connections,
                            std::chrono::milliseconds timeout) {
  std::vector<pollfd> waiting;
  waiting.reserve(connections.size() + 1);
  // A negative descriptor is left out by poll.
  waiting.push_back({listener != nullptr ? listener->fd_ : -1, POLLIN, 0});
  for (const LocalSocket* connection : connections) waiting.push_back({connection->fd_, POLLIN, 0});
  ReadyToRead result;
  result.connections.assign(connections.size(), false);
  int ready = ::poll(waiting.data(), waiting.size(), static_cast<int>(std::clamp<long long>(timeout.count(), -1, INT_MAX)));
  if (ready < 0) {
    if (errno != EINTR) result.status = Failed("poll");
    return result;
  }
  result.listener = waiting[0].revents != 0;
  for (std::size_t i = 0; i < connections.size(); ++i) result.connections[i] = waiting[i + 1].revents != 0;
  return result;
}

ConnectResult ConnectLocal(const std::string& path) {
  ConnectResult result;
  sockaddr_un address;
  if (!MakeAddress(path, address)) {
    result.status = Failed("connect", ENAMETOOLONG);
    return result;
  }
  int fd = NewStreamSocket(false);
  if (fd < 0) {
    result.status = Failed("socket");
    return result;
  }
  // Owns fd from here on, so the failure return below closes it.
  LocalSocket socket(fd);
  // A connect cut short by a signal goes on in the background and may
  // not be restarted: wait until it is done instead.
  int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (rc != 0 && errno == EINTR) {
    pollfd waiting{fd, POLLOUT, 0};
    while (::poll(&waiting, 1, -1) < 0 && errno == EINTR) {
    }
    // SO_ERROR holds the result of the finished connect; it is copied into errno because Failed
    // reads it from there.
    int error = 0;
    socklen_t size = sizeof error;
    rc = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0 ? 0 : -1;
    if (rc != 0) errno = error != 0 ? error : errno;
  }
  if (rc != 0) {
    result.status = Failed("connect");
    return result;
  }
  result.socket = std::move(socket);
  return result;
}

std::string UserSocketDirectory() {
  auto [base, own] = SocketDirectoryBase();
  return base + "/" + own + "/pipe";
}

SocketStatus PrepareUserSocketDirectory(bool create) {
  auto [base, own] = SocketDirectoryBase();
  // The outer directory comes first: "pipe" is made inside it, and is not touched if the outer one
  // fails the check.
  SocketStatus status = PreparePrivateDirectory(base + "/" + own, create);
  if (!status.ok()) return status;
  return PreparePrivateDirectory(base + "/" + own + "/pipe", create);
}

}  // namespace platform
