#pragma once
// The launcher: the program the user starts. It creates the memory it
// shares with the shell, starts the shell (the same executable in its shell
// role), runs each program the shell prepares there while the shell is not
// running, and starts the shell again with the program's exit code, until
// the shell ends with any other code.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/launcher_block.h"
#include "platform/shared_block.h"
#include "platform/terminal_modes.h"

namespace launcher {

// The first argument that tells a program started by the launcher that it
// is the shell: on a first start alone, on a restart followed by the exit
// code of the run. The shared block is named by $QUILLBOX_BLOCK_FD.
inline constexpr std::string_view kShellArgument = "--shell";
inline constexpr std::string_view kRestartArgument = "--restart";

// The shell ends with this code to have the prepared program run.
inline constexpr int kRunRequestExitCode = 255;
// The result of a run whose program could not be started (as with sh);
// kLaunchError then says why.
inline constexpr int kCannotStartExitCode = 127;
// The launcher's own failures: a bad command line, no shared memory, a
// shell that cannot be started.
inline constexpr int kUsageExitCode = 2;
inline constexpr int kFailureExitCode = 1;
// A launcher told to end by signal n while it had nothing left to wait for
// ends with 128 + n, as a process killed by it would.
inline constexpr int kSignalExitBase = 128;

// What Main decided: either the process ends with exitCode(), or it is the
// shell and goes on with the launcher's memory.
class Start {
 public:
  static Start endWith(int exitCode);
  static Start shell(platform::SharedBlock block, std::optional<int> restartCode);

  bool isShell() const { return block_.isOpen(); }
  int exitCode() const { return exitCode_; }

  // Shell role only.
  LauncherMemory memory() { return LauncherMemory(block_.bytes()); }
  // The exit code of the run that ended before this restart; nothing on a
  // first start.
  std::optional<int> restartCode() const { return restartCode_; }

 private:
  platform::SharedBlock block_;
  int exitCode_ = 0;
  std::optional<int> restartCode_;
};

// The whole of quillbox's main before the shell: started by the user it
// runs the launcher and returns its exit code; started by the launcher it
// returns the shell role with the block mapped. Answers --help and
// --version itself.
Start Main(int argc, char** argv);

// What the run loop needs.
struct LauncherSetup {
  // The executable that is started in the shell role.
  std::string shellProgram;
  // The launcher's own environment: what the shell gets (besides the
  // block's name) and what a program gets that has no environment of its
  // own.
  std::vector<std::string> environment;
};

// Starts the shell and loops as described above; returns the exit code the
// launcher ends with. block must be a created block holding the layout.
// SIGTERM and SIGHUP end the loop once the running child has ended (see
// TerminationSignals).
int RunLauncher(const LauncherSetup& setup, platform::SharedBlock& block,
                const platform::TerminalModes& terminal);

// Runs the program prepared in memory (and forgets it, so a run happens
// once) and returns its exit code: 0-255, 128 + n after signal n, or
// kCannotStartExitCode with kLaunchError set.
int RunPreparedProgram(LauncherMemory memory, const std::vector<std::string>& ownEnvironment,
                       const platform::TerminalModes& terminal);

}  // namespace launcher
