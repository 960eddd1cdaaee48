#pragma once
// The execution daemon: serves the named pipe, every connected client on
// its own, changing its directory and the run environment as each client
// asks and running the clients' programs and command lines one after the
// other.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_socket.h"
#include "vantord/options.h"
#include "vantord/run_environment.h"

namespace vantord {

class Daemon {
 public:
  // `environment` is the daemon's own (NAME=value strings). Diagnostics
  // and the trace go to `diagnostics`, a line feed after every run to
  // `output`.
  Daemon(const Options& options, std::vector<std::string> environment, std::FILE* diagnostics,
         std::FILE* output);

  // Creates the pipe of that name and serves it until a client asks the
  // daemon to quit. Returns the exit code: 0 after a quit request, 2 when
  // a system call failed.
  int run(std::string_view pipeName);

 private:
  enum class Next { kContinue, kDisconnect };

  // One connected client: its connection, the environment its next run
  // gets, and the directory its runs start in (the one its last good "W"
  // entered; none before that, when runs start where the daemon is).
  struct Client {
    platform::LocalSocket socket;
    RunEnvironment environment;
    std::optional<std::string> directory;
  };

  struct Action {
    char code;
    Next (Daemon::*act)(Client& client, std::string_view text);
  };
  static const Action kActions[];

  // Takes the next waiting connection; one of another user is closed at
  // once. False when the system refused to hand it over.
  bool acceptClient(const platform::LocalListener& listener);
  // Reads and acts on one frame of a client that has something to read.
  Next serveFrame(Client& client);
  Next act(Client& client, char code, std::string_view text);

  Next acknowledge(Client& client, std::string_view text);
  Next execute(Client& client, std::string_view text);
  Next command(Client& client, std::string_view text);
  Next setVariable(Client& client, std::string_view text);
  Next quit(Client& client, std::string_view text);
  Next changeDirectory(Client& client, std::string_view text);

  Next runProgram(Client& client, const std::vector<std::string>& words);
  Next answer(const Client& client, char code, std::string_view text);

  // A line of the verbose trace: `what` followed by `value`.
  void trace(std::string_view what, std::string_view value = {});
  // The error line of a failed call: its name and errno value.
  void reportError(const platform::SocketStatus& status);
  void writeDiagnostic(std::string_view line);

  Options options_;
  std::vector<std::string> startEnvironment_;
  std::string commandInterpreter_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::FILE* diagnostics_;
  std::FILE* output_;
  bool quitRequested_ = false;
};

}  // namespace vantord
