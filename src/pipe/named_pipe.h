#pragma once
// The two ends of the named pipe: the daemon creates it and waits for
// clients, the shell and vantorquit open it and exchange frames over it.

#include <string_view>

#include "pipe/frame.h"
#include "platform/local_socket.h"

namespace namedpipe {

// Creates the pipe of that name for serving: the user's socket directory
// is made (and checked to be private) when the name leads there.
platform::ListenResult CreateNamedPipe(std::string_view name);

// Opens the pipe of that name. The connection is kept only when the
// process serving it runs under our own user id (else EPERM), so that
// nothing is handed to another user's daemon.
platform::ConnectResult OpenNamedPipe(std::string_view name);

// Writes one frame in a single piece; returns 0 or the errno value of the
// failed write (EMSGSIZE when the text does not fit in a frame).
int WriteFrame(const platform::LocalSocket& socket, char code, std::string_view text);

}  // namespace namedpipe
