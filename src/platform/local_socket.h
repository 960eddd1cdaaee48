#pragma once
// Unix-domain stream sockets: the transport of the daemon's named pipe.
// Listening, accepting and connecting by path, the peer's user id, and
// reads and writes that survive signals and never raise SIGPIPE.

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Passed as a timeout: wait as long as it takes.
inline constexpr std::chrono::milliseconds kWaitForever{-1};

// What a read or a write moved: the number of bytes, and the errno value
// that stopped it early (0 when nothing failed; a read that met the end of
// the stream has error 0 and fewer bytes than asked for; a read that ran
// out of time has ETIMEDOUT).
struct IoResult {
  std::size_t bytes = 0;
  int error = 0;
};

// The outcome of a socket or directory operation: the name of the Linux
// call that failed and its errno value, or success.
struct SocketStatus {
  const char* call = nullptr;
  int code = 0;
  bool ok() const { return code == 0; }
};

class LocalSocket;
class LocalListener;
struct ReadyToRead;
ReadyToRead WaitForReadable(const LocalListener* listener, std::span<const LocalSocket* const> connections,
                            std::chrono::milliseconds timeout);

// A connected stream socket; owns its descriptor and closes it when
// destroyed. Descriptors are close-on-exec, so programs started meanwhile
// never inherit a connection.
class LocalSocket {
 public:
  LocalSocket() = default;
  explicit LocalSocket(int descriptor) : fd_(descriptor) {}
  ~LocalSocket();
  LocalSocket(LocalSocket&& other) noexcept;
  LocalSocket& operator=(LocalSocket&& other) noexcept;
  LocalSocket(const LocalSocket&) = delete;
  LocalSocket& operator=(const LocalSocket&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  SocketStatus close();

  // Reads until `into` is full, the peer closes, a call fails or the
  // timeout (for the whole read) runs out.
  IoResult readExactly(std::span<char> into, std::chrono::milliseconds timeout) const;
  // Writes all of `bytes` unless a call fails (EPIPE when the peer is gone).
  IoResult writeAll(std::span<const char> bytes) const;
  // Whether something arrives (bytes, or the end of the stream) within
  // `timeout`; nothing is read.
  bool waitReadable(std::chrono::milliseconds timeout) const;

  // The user id the peer process ran under when it connected.
  std::optional<uid_t> peerUserId() const;
  // Whether the peer runs under our own effective user id; false when its
  // credentials cannot be read.
  bool peerIsSameUser() const;

 private:
  friend ReadyToRead WaitForReadable(const LocalListener* listener, std::span<const LocalSocket* const> connections,
                                     std::chrono::milliseconds timeout);
  int fd_ = -1;
};

struct ListenResult;
ListenResult ListenLocal(const std::string& path);

// A socket listening on a path. Closing it removes the socket file, unless
// the file has been replaced by another one meanwhile.
class LocalListener {
 public:
  LocalListener() = default;
  ~LocalListener();
  LocalListener(LocalListener&& other) noexcept;
  LocalListener& operator=(LocalListener&& other) noexcept;
  LocalListener(const LocalListener&) = delete;
  LocalListener& operator=(const LocalListener&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Waits for the next client and hands over its connection.
  SocketStatus accept(LocalSocket& connection) const;
  SocketStatus close();

 private:
  friend ListenResult ListenLocal(const std::string& path);
  friend ReadyToRead WaitForReadable(const LocalListener* listener, std::span<const LocalSocket* const> connections,
                                     std::chrono::milliseconds timeout);
  int fd_ = -1;
  std::string path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

struct ListenResult {
  LocalListener listener;
  SocketStatus status;
};

// Which of a listener and its connections have something to read: a
// client waiting to be accepted; bytes, or the end of a stream.
struct ReadyToRead {
  bool listener = false;
  std::vector<bool> connections;
  SocketStatus status;
};

// Waits at most `timeout` until the listener (nullptr: none is watched) or
// one of the connections has something to read, and tells which. A signal
// that interrupts the wait counts as nothing ready.
ReadyToRead WaitForReadable(const LocalListener* listener, std::span<const LocalSocket* const> connections,
                            std::chrono::milliseconds timeout);

// Listens on `path`, creating the socket file with mode 0600. A socket file
// that no process listens on any more is replaced; a live socket, or a file
// that is not a socket, is left alone and refused with EADDRINUSE.
ListenResult ListenLocal(const std::string& path);

struct ConnectResult {
  LocalSocket socket;
  SocketStatus status;
};

// Connects to the socket at `path`.
ConnectResult ConnectLocal(const std::string& path);

// The current user's socket directory: $XDG_RUNTIME_DIR/quillbox/pipe when
// that variable holds an absolute path, else /tmp/quillbox-UID/pipe.
std::string UserSocketDirectory();

// Makes sure the user's socket directory is private: each directory of it
// below $XDG_RUNTIME_DIR or /tmp is created with mode 0700 when missing
// (if `create` is set) and must be a real directory owned by us that no
// group or other user can enter; otherwise EPERM.
SocketStatus PrepareUserSocketDirectory(bool create);

}  // namespace platform
