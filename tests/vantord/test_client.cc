// A hostile client for the daemon's tests, meant to run under another
// user id: connects to the socket SOCKET, asks for a program that would
// create the file MARKER and for the daemon to quit, and tells by its exit
// code what came back: 0 the connection was closed unanswered, 1 an
// answer came, 2 the connection could not be made, 3 no answer and no
// close within three seconds.

#include <chrono>
#include <csignal>
#include <string>

#include "pipe/frame.h"
#include "pipe/named_pipe.h"

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  std::signal(SIGPIPE, SIG_IGN);
  platform::ConnectResult connection = platform::ConnectLocal(argv[1]);
  if (!connection.status.ok()) return 2;
  // Writes may fail once the daemon has hung up; only what comes back counts.
  namedpipe::WriteFrame(connection.socket, namedpipe::kExecute, std::string("touch ") + argv[2]);
  namedpipe::WriteFrame(connection.socket, namedpipe::kQuit, {});
  namedpipe::SocketByteSource source(connection.socket);
  namedpipe::Frame frame;
  std::string received;
  const std::chrono::milliseconds timeout{3000};
  switch (namedpipe::ReadFrame(source, {timeout, timeout}, frame, received).status) {
    case namedpipe::ReadStatus::kFrame:
    case namedpipe::ReadStatus::kBadLength:
      return 1;
    case namedpipe::ReadStatus::kTimedOut:
      return 3;
    default:
      return 0;
  }
}
