#pragma once
// The program runner: prepares a run of a configured program (a program
// slot, a printer or a tool) in the launcher's memory and ends the shell, so
// that the launcher runs it with the terminal to itself and then starts the
// shell again, which continues with the run's finished-command.
//
// The program and its command line are expanded and split into argument
// words here, where it is still known which characters a placeholder
// inserted: an inserted name always stays one argument (or part of one) and
// can never become shell syntax, also when the entry asks for the command
// interpreter.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "config/text_numbers.h"
#include "launch/placeholders.h"
#include "launcher/launcher_block.h"

namespace launch {

// Flags bits of a ProgramEntry that the runner reads: the program and its
// command line run as one command line of the command interpreter; the
// entry goes to the daemon.
constexpr std::uint16_t kRunThroughInterpreter = 0x0002;
constexpr std::uint16_t kDaemonProgram = 0x0008;

// What the daemon is asked to run: code 'X' with the program's words as
// one text that the daemon splits back into exactly those words, or 'C'
// with a command line for its command interpreter, in which every name a
// placeholder inserted is a quoted positional parameter.
struct DaemonCommand {
  char code = 'X';
  std::string text;
};

// What the runner needs from the application. Each may be empty, which
// tests use: then all windows may close, nothing goes to the daemon, the
// process does not end and errors are not shown.
struct RunHooks {
  // Asks every window whether it may close; an editor with unsaved changes
  // asks the user.
  std::function<bool()> mayCloseWindows;
  // Hands a run of an entry flagged for the daemon to the pipe client once
  // it is prepared in the launcher's memory; true when it was delivered.
  std::function<bool(const config::ProgramEntry& entry, int number, const DaemonCommand& command)>
      handOverToDaemon;
  // Shuts the application down (which saves the desktop) and ends the
  // process with exit code 255; returns only in tests.
  std::function<void()> endForLauncher;
  // Shows an error box with a message text formatted with one string.
  std::function<void(int text, const std::string& argument)> showError;
};

// Where runs are prepared.
struct RunContext {
  // The launcher's memory; without it nothing can be run.
  std::optional<launcher::LauncherMemory> memory;
  RunHooks hooks;
  // nullptr: placeholderContext(). Its settings also give the
  // environment entries.
  const PlaceholderContext* placeholders = nullptr;
};

// The context the shell installs at start-up; the default of RunProgram.
RunContext& installedRunContext();

// How RunProgram ended.
enum class RunOutcome {
  kNoEntry,            // an empty slot: nothing happens
  kNoLauncher,         // no launcher memory to prepare the run in
  kQueryCancelled,     // the user cancelled a query in an expansion
  kRefused,            // the run cannot be prepared; an error was shown
  kWindowsStayOpen,    // a window may not close
  kDeliveredToDaemon,  // the pipe client took it; the shell stays
  kHandedToLauncher,   // the shell ended for the launcher (tests only)
};

// Prepares the run of entry (nullptr: an empty slot) and hands it over;
// number is its finished-command. Returns only when nothing was run or the
// run went to the daemon, except in tests where endForLauncher returns.
RunOutcome RunProgram(const config::ProgramEntry* entry, int number,
                      const RunContext& context = installedRunContext());

// Writes the environment of the run: each line of text (lines end with
// CR LF) expanded, those that expand to something, as the whole
// environment; without text the program gets the launcher's own. False when
// a line is longer than an expansion may be or the block is full; then the
// launcher's own environment is marked.
bool BuildEnvironment(std::optional<std::string_view> text, launcher::LauncherMemory& memory,
                      const PlaceholderContext& placeholders = placeholderContext());

}  // namespace launch
