#include "platform/execute_program.h"

#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/outcome.h"
#include "platform/paths.h"
#include "platform/program_search.h"

extern char** environ;

namespace platform {

namespace {

// What the child reports through the pipe when it cannot become the program.
struct StartFailure {
  int step;  // index into kStepTexts
  int errnum;
};

constexpr const char* kStepTexts[] = {"cannot change to ", "cannot start "};
constexpr int kStepChangeDirectory = 0;
constexpr int kStepExec = 1;
// The child's exit code when it failed before exec; the parent reports the
// failure from the pipe instead, so this code is never seen as a result.
constexpr int kStartFailedExit = 127;

ProgramResult NotStarted(std::string error, int errorNumber) {
  return ProgramResult{false, 0, std::move(error), errorNumber};
}

bool HoldsNul(const std::vector<std::string>& texts) {
  for (const std::string& text : texts)
    if (text.find('\0') != std::string::npos) return true;
  return false;
}

// Pointers to the strings with a terminating null, as exec wants them.
std::vector<char*> PointerList(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// The signal handling of the caller while the child runs, put back after.
class WaitingSignals {
 public:
  WaitingSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInterrupt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
    // Nobody else may reap the child before we do.
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &savedMask_);
  }
  ~WaitingSignals() {
    sigaction(SIGINT, &savedInterrupt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  WaitingSignals(const WaitingSignals&) = delete;
  WaitingSignals& operator=(const WaitingSignals&) = delete;

 private:
  struct sigaction savedInterrupt_ {};
  struct sigaction savedQuit_ {};
  sigset_t savedMask_{};
};

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeProgram(const char* program, char* const* argv, char* const* envp,
                                const char* workingDirectory, const std::vector<int>& inherited,
                                int reportDescriptor) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int signalNumber : {SIGINT, SIGQUIT, SIGPIPE}) sigaction(signalNumber, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  StartFailure failure{kStepChangeDirectory, 0};
  if (workingDirectory[0] != '\0' && chdir(workingDirectory) != 0) {
    failure.errnum = errno;
  } else {
    for (int descriptor : inherited) fcntl(descriptor, F_SETFD, 0);
    execve(program, argv, envp);
    failure = StartFailure{kStepExec, errno};
  }
  ssize_t ignored = write(reportDescriptor, &failure, sizeof failure);
  (void)ignored;
  _exit(kStartFailedExit);
}

// Reads the child's report: a StartFailure, or nothing once exec succeeded.
std::optional<StartFailure> ReadStartReport(int descriptor) {
  StartFailure failure{};
  ssize_t count;
  do {
    count = read(descriptor, &failure, sizeof failure);
  } while (count < 0 && errno == EINTR);
  if (count != static_cast<ssize_t>(sizeof failure)) return std::nullopt;
  return failure;
}

int WaitForChild(pid_t child, int& status) {
  pid_t done;
  do {
    done = waitpid(child, &status, 0);
  } while (done < 0 && errno == EINTR);
  return done < 0 ? errno : 0;
}

}  // namespace

ProgramResult ExecuteProgram(const ProgramRequest& request) { return ExecuteProgram(request, {}); }

ProgramResult ExecuteProgram(const ProgramRequest& request, std::string_view searchPath) {
  if (request.arguments.empty() || request.arguments.front().empty()) return NotStarted("no program named", ENOENT);
  const std::string& name = request.arguments.front();
  if (HoldsNul(request.arguments) || HoldsNul(request.environment) ||
      request.workingDirectory.find('\0') != std::string::npos)
    return NotStarted("cannot start " + name + ": " + ErrorText(EINVAL), EINVAL);

  // The program is found from where it will run, as execvp would after the
  // change of directory; the result is absolute, so the change cannot move it.
  std::string base = request.workingDirectory.empty() ? std::string() : FullPath(request.workingDirectory);
  std::optional<std::string> program =
      FindProgramIn(name, searchPath.empty() ? ProgramSearchPath() : std::string(searchPath), base);
  if (!program) return NotStarted("cannot start " + name + ": program not found", ENOENT);

  std::vector<char*> argv = PointerList(request.arguments);
  std::vector<char*> ownEnvironment;
  char* const* envp = environ;
  if (!request.environment.empty()) {
    ownEnvironment = PointerList(request.environment);
    envp = ownEnvironment.data();
  }

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    int failure = errno;
    return NotStarted("cannot start " + name + ": " + ErrorText(failure), failure);
  }

  WaitingSignals waiting;
  pid_t child = fork();
  if (child < 0) {
    int failure = errno;
    close(report[0]);
    close(report[1]);
    return NotStarted("cannot start " + name + ": " + ErrorText(failure), failure);
  }
  if (child == 0)
    BecomeProgram(program->c_str(), argv.data(), envp, request.workingDirectory.c_str(),
                  request.inheritedDescriptors, report[1]);

  close(report[1]);
  std::optional<StartFailure> failure = ReadStartReport(report[0]);
  close(report[0]);
  int status = 0;
  int waitError = WaitForChild(child, status);

  if (failure) {
    std::string subject = failure->step == kStepChangeDirectory ? request.workingDirectory : name;
    return NotStarted(kStepTexts[failure->step] + subject + ": " + ErrorText(failure->errnum), failure->errnum);
  }
  if (waitError != 0) return ProgramResult{true, 0, "cannot wait for " + name + ": " + ErrorText(waitError), waitError};
  if (WIFSIGNALED(status)) return ProgramResult{true, 128 + WTERMSIG(status), "", 0, WTERMSIG(status)};
  return ProgramResult{true, WEXITSTATUS(status), ""};
}

std::string SignalDescription(int signal) {
  const char* name = ::strsignal(signal);
  return name != nullptr ? name : "signal " + std::to_string(signal);
}

}  // namespace platform
