/*
 * Picks the interpreter from the environment on each call, so a changed COMSPEC takes effect at
 * the next command, and lays out its argument words.
 */
#include "platform/command_interpreter.h"

#include <optional>

#include "platform/environment.h"

namespace platform {

namespace {

constexpr const char* kDefaultInterpreter = "/bin/sh";
constexpr const char* kCommandSwitch = "-c";
// What the command line sees as $0, the name its error messages begin with.
constexpr const char* kCommandName = "sh";

}  // namespace

CommandInterpreter GetCommandInterpreter() {
  std::optional<std::string> comspec = EnvironmentVariable("COMSPEC");
  std::string program = (comspec && !comspec->empty()) ? *comspec : std::string(kDefaultInterpreter);
  return CommandInterpreter{program, kCommandSwitch};
}

std::vector<std::string> InterpreterWords(const ShellCommand& command) {
  CommandInterpreter interpreter = GetCommandInterpreter();
  // The order is what the shell expects after -c: the word following the line becomes $0, so the
  // first value lands in ${1}, matching the references in the line.
  std::vector<std::string> words{interpreter.program, interpreter.commandSwitch, command.line, kCommandName};
  words.insert(words.end(), command.values.begin(), command.values.end());
  return words;
}

}  // namespace platform
