// vantorquit: tells the daemon vantord to end. The pipe is the one
// argument, or \pipe\vantor.qb when there is not exactly one. Prints
// nothing unless the daemon answers wrongly; always ends with 0. A daemon
// busy with another client is not waited for beyond a while: it takes the
// quit request when that client is done, so that is no wrong answer.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "pipe/frame.h"
#include "pipe/named_pipe.h"

namespace {

constexpr std::string_view kBuiltInPipeName = "\\pipe\\vantor.qb";

// A daemon busy with another client answers only when that one is done;
// waiting for ever would hang the batch file that called us.
constexpr std::chrono::milliseconds kAnswerTimeout{10000};

// False only when the daemon answered something else than the
// acknowledgement (or the request could not be sent).
bool QuitAcknowledged(const platform::LocalSocket& pipe) {
  if (namedpipe::WriteFrame(pipe, namedpipe::kQuit, {}) != 0) return false;
  namedpipe::SocketByteSource source(pipe);
  namedpipe::Frame answer;
  std::string received;
  namedpipe::ReadResult result = namedpipe::ReadFrame(source, {kAnswerTimeout, kAnswerTimeout}, answer, received);
  // No answer yet: another client holds the daemon, and the request waits.
  if (result.status == namedpipe::ReadStatus::kTimedOut && result.length == 0) return true;
  return result.status == namedpipe::ReadStatus::kFrame && answer.code == namedpipe::kAcknowledge &&
         answer.text.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string_view name = argc == 2 ? std::string_view(argv[1]) : kBuiltInPipeName;
  platform::ConnectResult pipe = namedpipe::OpenNamedPipe(name);
  if (!pipe.status.ok()) return 0;  // no daemon: nothing to end, nothing to say
  if (!QuitAcknowledged(pipe.socket)) std::puts("Bad acknowledge on quit command");
  return 0;
}
