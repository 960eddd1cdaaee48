// vantord: the execution daemon. Serves the named pipe /pipe/vantor.qb
// (or the one VANTORD_PIPE names) until a client asks it to quit.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "pipe/pipe_name.h"
#include "vantord/daemon.h"
#include "vantord/options.h"

extern char** environ;

int main(int argc, char** argv) {
  // A client that vanishes must show up as a failed write, not kill us.
  std::signal(SIGPIPE, SIG_IGN);

  std::optional<vantord::Options> options =
      vantord::ParseOptions(std::span<const char* const>(argv + (argc > 0), static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (!options) {
    std::fwrite(vantord::kUsageText.data(), 1, vantord::kUsageText.size(), stderr);
    return 2;
  }
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);

  const char* pipeName = std::getenv("VANTORD_PIPE");
  vantord::Daemon daemon(*options, std::move(environment), stderr, stdout);
  return daemon.run(pipeName && *pipeName ? std::string_view(pipeName) : namedpipe::kDefaultPipeName);
}
