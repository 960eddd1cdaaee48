#pragma once
// Starting a program for a client and waiting for it to end, and the
// current directory that programs start in.

#include <string>
#include <string_view>
#include <vector>

namespace vantord {

// How a run went: whether the program started (else the errno value of
// the failure), and its exit code (a program ended by signal n counts as
// 128 + n).
struct RunOutcome {
  bool started = false;
  int error = 0;
  int exitCode = 0;
};

// Starts the program words[0] with `words` as its arguments and
// `environment` as its environment, and waits for it to end. A name
// without "/" is looked up in the directories of `searchPath` (empty: the
// daemon's own). While the
// program runs, the interrupt and quit keys of the terminal reach only
// the program, not the daemon.
RunOutcome StartAndWait(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                        std::string_view searchPath);

// Makes `path` the current directory; false when that fails.
bool ChangeDirectory(const std::string& path);

}  // namespace vantord
