#pragma once
// Running a program as a child process and waiting for it to end.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What to run, with which environment and where.
struct ProgramRequest {
  // The argument words; the first names the program and is looked up with
  // FindProgramIn along the search path, relative to workingDirectory.
  std::vector<std::string> arguments;
  // NAME=value strings that replace the whole environment; empty: the
  // program gets this process's environment.
  std::vector<std::string> environment;
  // Where the program runs; empty: this process's current directory.
  std::string workingDirectory;
  // Descriptors the program keeps open under the same numbers (all others
  // that this layer opens are closed on exec).
  std::vector<int> inheritedDescriptors;
};

// How a run ended.
struct ProgramResult {
  // False when the program could not be started at all; then exitCode is
  // meaningless and error says why. A program that starts and ends with
  // 127 is a started program with exit code 127.
  bool started = false;
  // The exit code 0-255, or 128 + n for a program ended by signal n.
  int exitCode = 0;
  std::string error;
  // Why the program could not be started or waited for: the system's error
  // number (ENOENT when no program file was found), 0 otherwise.
  int errorNumber = 0;
  // The signal that ended the program, 0 when it ended by itself.
  int signal = 0;
};

// The system's name of a signal, for example "Killed" for SIGKILL.
std::string SignalDescription(int signal);

// Starts the program and waits for it to end. The child shares the
// terminal and its foreground process group as they are; it gets the
// default handling of SIGINT, SIGQUIT and SIGPIPE and no blocked signals.
// While it runs this process ignores SIGINT and SIGQUIT (a Ctrl-C meant
// for the program must not end the caller), as system() does.
ProgramResult ExecuteProgram(const ProgramRequest& request);
// The same with the directories a name without '/' is looked up in
// instead of this process's PATH (empty: PATH all the same).
ProgramResult ExecuteProgram(const ProgramRequest& request, std::string_view searchPath);

}  // namespace platform
