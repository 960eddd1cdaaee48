/*
 * Runs a program in a child process and collects its exit code and both output streams. Standard
 * output comes through a pipe that is drained while the child runs; standard error goes to a
 * temporary file, so the child cannot block on a second pipe nobody is reading. Limits and the
 * change of user are applied in the child only, leaving the test process as it was.
 */
#include "xrefseq/program_run_support.h"

#include <cstdio>
#include <signal.h>
#include <stdlib.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace xrefseq_test {

std::string ProgramPath(const std::string& name) { return std::string(QB_BINARY_DIR) + "/bin/" + name; }

namespace {

constexpr uid_t kNobody = 65534;

void ApplyConditions(const RunConditions& conditions) {
  if (conditions.fileSizeLimit != RLIM_INFINITY) {
    // Beyond the limit a write fails with EFBIG instead of killing.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {conditions.fileSizeLimit, conditions.fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (conditions.withoutRoot && geteuid() == 0) {
    // The order matters: after setuid the process may no longer change its groups. A failure ends
    // the child with 126 rather than running the program as root.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
  }
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunConditions& conditions) {
  ProgramRun run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  // Standard error goes to a file, read once the program has ended.
  std::FILE* errors = std::tmpfile();
  if (errors == nullptr) return run;
  // The pointers refer to the caller's strings, which outlive the execv call; the list must end
  // with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(fileno(errors), STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    ApplyConditions(conditions);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held this write end open, the read loop would never see the end of the
  // output.
  close(pipeEnds[1]);
  char buffer[4096];
  ssize_t count;
  while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) run.standardOutput.append(buffer, count);
  close(pipeEnds[0]);
  int status = 0;
  // A child ended by a signal leaves exitCode at -1.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  // Parent and child share one file offset, which the child's writes have moved to the end.
  std::rewind(errors);
  while ((count = static_cast<ssize_t>(std::fread(buffer, 1, sizeof buffer, errors))) > 0)
    run.standardError.append(buffer, static_cast<std::size_t>(count));
  std::fclose(errors);
  return run;
}

}  // namespace xrefseq_test
