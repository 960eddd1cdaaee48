#pragma once
// The execution daemon: serves the named pipe, one client at a time,
// changing its directory and the run environment as the client asks and
// running the client's programs and command lines.

#include <cstdio>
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
  struct Action {
    char code;
    Next (Daemon::*act)(const platform::LocalSocket& client, std::string_view text);
  };
  static const Action kActions[];

  void serveClient(const platform::LocalSocket& client);
  Next act(const platform::LocalSocket& client, char code, std::string_view text);

  Next acknowledge(const platform::LocalSocket& client, std::string_view text);
  Next execute(const platform::LocalSocket& client, std::string_view text);
  Next command(const platform::LocalSocket& client, std::string_view text);
  Next setVariable(const platform::LocalSocket& client, std::string_view text);
  Next quit(const platform::LocalSocket& client, std::string_view text);
  Next changeDirectory(const platform::LocalSocket& client, std::string_view text);

  Next runProgram(const platform::LocalSocket& client, const std::vector<std::string>& words);
  Next answer(const platform::LocalSocket& client, char code, std::string_view text);

  // A line of the verbose trace: `what` followed by `value`.
  void trace(std::string_view what, std::string_view value = {});
  // The error line of a failed call: its name and errno value.
  void reportError(const platform::SocketStatus& status);
  void writeDiagnostic(std::string_view line);

  Options options_;
  RunEnvironment environment_;
  std::string commandInterpreter_;
  std::FILE* diagnostics_;
  std::FILE* output_;
  bool quitRequested_ = false;
};

}  // namespace vantord
