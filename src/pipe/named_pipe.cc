/*
 * Both ends turn the name into a socket path first and touch the user's socket directory only if
 * the name leads there. Failures come back as a status pairing the failed step with an errno
 * value.
 */
#include "pipe/named_pipe.h"

#include <cerrno>

#include "pipe/pipe_name.h"

namespace namedpipe {

platform::ListenResult CreateNamedPipe(std::string_view name) {
  std::optional<PipeAddress> address = AddressOfPipe(name);
  if (!address) return {{}, {"bind", EINVAL}};
  if (address->inUserDirectory) {
    platform::SocketStatus status = platform::PrepareUserSocketDirectory(true);
    if (!status.ok()) return {{}, status};
  }
  return platform::ListenLocal(address->socketPath);
}

platform::ConnectResult OpenNamedPipe(std::string_view name) {
  std::optional<PipeAddress> address = AddressOfPipe(name);
  if (!address) return {{}, {"connect", EINVAL}};
  if (address->inUserDirectory) {
    platform::SocketStatus status = platform::PrepareUserSocketDirectory(false);
    if (!status.ok()) return {{}, status};
  }
  platform::ConnectResult result = platform::ConnectLocal(address->socketPath);
  // The peer's user is known only once connected. A stranger's socket is closed before the status
  // becomes EPERM, so the failed result carries no open connection.
  if (result.status.ok() && !result.socket.peerIsSameUser()) {
    result.socket.close();
    result.status = {"connect", EPERM};
  }
  return result;
}

int WriteFrame(const platform::LocalSocket& socket, char code, std::string_view text) {
  std::optional<std::string> bytes = EncodeFrame(code, text);
  // Encoding comes before any write, so an oversized text puts nothing on the stream.
  if (!bytes) return EMSGSIZE;
  return socket.writeAll(*bytes).error;
}

}  // namespace namedpipe
