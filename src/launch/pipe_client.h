#pragma once
// The pipe client: the shell's end of the daemon's named pipe. A program
// entry marked for the daemon is handed to vantord once the program runner
// has prepared it; the daemon runs it in its own terminal while the shell
// stays on screen with a wait window, and the run's finished-command
// follows with the exit code the daemon answers, as after a launcher run.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.h"
#include "launch/program_runner.h"
#include "launcher/launcher_block.h"
#include "platform/local_socket.h"

namespace launch {

// What the shell does while it waits for the daemon's answer: go on
// waiting, give up at the user's request (Esc), or give up because the
// shell is told to end (SIGTERM, the terminal gone).
enum class WaitChoice { kKeepWaiting, kGiveUp, kEnd };

// What the pipe client needs from the application. Each may be empty.
struct PipeClientHooks {
  // Shows the wait window with text and caption until closeWait.
  std::function<void(const std::string& text, const std::string& caption)> showWait;
  std::function<void()> closeWait;
  // Posts the finished-command of the run with its exit code.
  std::function<void(std::uint16_t command, int exitCode)> finishRun;
  // Reloads the viewer of the run's log file (its full name), if one shows it.
  std::function<void(const std::string& logFile)> reloadLog;
  // Asked again and again while the answer is awaited; empty: wait.
  std::function<WaitChoice()> whileWaiting;
};

// How a hand-over ended.
enum class HandOverOutcome {
  kNoPipe,         // the pipe could not be opened: the launcher runs it
  kNotSent,        // the run could not be sent: the launcher runs it
  kFinished,       // the daemon answered with an exit code (or a reply taken as 0)
  kDaemonGone,     // the daemon went away before it answered
  kGivenUp,        // the shell stopped waiting for the answer
};

class PipeClient {
 public:
  PipeClientHooks hooks;

  bool isOpen() const { return pipe_.isOpen(); }
  void close() { pipe_.close(); }

  // Writes one frame: the code letter and the text. False when the pipe is
  // not open, the text does not fit in a frame, or the write failed.
  bool sendPipeMessage(char code, std::string_view text);

  // Hands the run prepared in memory (its directory, environment and
  // finished-command) to the daemon, which is asked to run command, and
  // waits for its answer. The pipe named by the OS/2-Pipe setting is opened
  // at the first hand-over and kept open for the next ones. Failures are
  // shown to the user; the run was delivered unless the result is kNoPipe
  // or kNotSent.
  HandOverOutcome handOverRun(const config::ProgramEntry& entry, int number, const DaemonCommand& command,
                              launcher::LauncherMemory& memory, const config::Settings& settings = config::settings());

 private:
  // Opens the pipe the OS/2-Pipe setting names; false when it names none
  // or nobody serves it.
  bool open(const config::Settings& settings);
  // The frames of one run: directory, environment, the command. False
  // when a write failed or a text does not fit in a frame.
  bool sendRun(const DaemonCommand& command, const launcher::LauncherMemory& memory);
  // Reads the daemon's answer: an exit code, or none when it went away or
  // the wait was given up (then `choice` says why).
  std::optional<int> readResult(const std::string& program, WaitChoice& choice);

  platform::LocalSocket pipe_;
};

// The shell's one connection to the daemon.
PipeClient& pipeClient();

// The choice of the terminal's user while the shell waits: Esc gives up,
// a request to end the shell ends the wait; other keys are dropped.
WaitChoice ChoiceOfTerminal();

// The hand-over as the program runner's hook wants it: true when the run
// was delivered.
bool HandOverRun(const config::ProgramEntry& entry, int number, const DaemonCommand& command);

// The environment strings a run sends the daemon: the run's own block, or
// the shell's environment without one, leaving out PATH, PROMPT and COMSPEC
// (the daemon keeps its own), and strings too long for a frame.
std::vector<std::string> DaemonEnvironment(const launcher::LauncherMemory& memory);

}  // namespace launch
