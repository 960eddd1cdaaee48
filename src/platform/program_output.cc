/*
 * Runs a program and gathers its standard output through a pipe. The argument array is built
 * before the fork, so the child only redirects descriptors and calls execv. The parent drains the
 * pipe to its end before it waits, so a child with much to write is not left blocked on a full
 * pipe.
 */
#include "platform/program_output.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/program_search.h"

namespace platform {

namespace {

// Runs in the child: the pipe becomes its output, /dev/null its input and
// errors; it never returns. Only calls that are safe after fork.
[[noreturn]] void RunChild(const char* program, char* const* argv, int output) {
  const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
      dup2(nothing, STDERR_FILENO) < 0)
    _exit(127);
  execv(program, argv);
  _exit(127);
}

}  // namespace

std::optional<std::string> ReadProgramOutput(const std::vector<std::string>& arguments, std::size_t limit) {
  if (arguments.empty()) return std::nullopt;
  const std::optional<std::string> program = FindProgram(arguments.front());
  if (!program) return std::nullopt;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) RunChild(program->c_str(), argv.data(), ends[1]);
  // While the parent held this write end open, the read loop would never see the end of the
  // stream.
  close(ends[1]);
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    // With limit 5000 and 4096 bytes held, room is 904; once full it is 0, yet reading goes on.
    const std::size_t room = limit - std::min(limit, output.size());
    output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
  close(ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A failed execv ends here too, through exit code 127.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace platform
