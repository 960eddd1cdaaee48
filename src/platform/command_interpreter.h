#pragma once
// The command interpreter that runs batch files and entries flagged for it.

#include <string>
#include <vector>

#include "platform/command_words.h"

namespace platform {

struct CommandInterpreter {
  std::string program;        // $COMSPEC when set and not empty, else /bin/sh
  std::string commandSwitch;  // "-c": the next argument is the command line
};

CommandInterpreter GetCommandInterpreter();

// The argument words that run command through the interpreter:
// program, "-c", the line, the name the line sees as $0, then the values.
std::vector<std::string> InterpreterWords(const ShellCommand& command);

}  // namespace platform
