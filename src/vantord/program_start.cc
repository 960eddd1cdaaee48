/*
 * Runs one program to its end and reports the outcome. StartAndWait finds the file, builds the
 * null-terminated pointer arrays that posix_spawn takes, and blocks until the child ends. Two
 * scoped objects cover the signals: one makes the calling process ignore the terminal keys, the
 * other gives the child default handling again.
 */
#include "vantord/program_start.h"

#include <cerrno>
#include <csignal>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/program_search.h"

namespace vantord {

namespace {

// The pointers refer into the given strings, which must stay alive and unchanged while the list is
// in use.
std::vector<char*> PointerList(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Ignores the terminal's interrupt and quit signals while it lives.
class TerminalSignalsIgnored {
 public:
  TerminalSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &interrupt_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~TerminalSignalsIgnored() {
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
  }
  TerminalSignalsIgnored(const TerminalSignalsIgnored&) = delete;
  TerminalSignalsIgnored& operator=(const TerminalSignalsIgnored&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

// Spawn attributes that give the program the default handling of the
// signals the daemon ignores, and no blocked signals.
class ProgramAttributes {
 public:
  ProgramAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so without this reset the program would inherit
    // the ignoring set up around the spawn.
    for (int signal : {SIGINT, SIGQUIT, SIGPIPE}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~ProgramAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  ProgramAttributes(const ProgramAttributes&) = delete;
  ProgramAttributes& operator=(const ProgramAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

}  // namespace

RunOutcome StartAndWait(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                        std::string_view searchPath) {
  std::optional<std::string> file;
  if (!words.empty())
    file = platform::FindProgramIn(words.front(), searchPath.empty() ? platform::ProgramSearchPath() : searchPath, "");
  // An empty word list also ends here, before anything is spawned.
  if (!file) return RunOutcome{false, ENOENT, -1};

  std::vector<char*> arguments = PointerList(words);
  std::vector<char*> variables = PointerList(environment);
  ProgramAttributes attributes;
  // This must precede the spawn, or a key pressed just after it could end the caller too. The
  // destructor restores the previous handling on every return below.
  TerminalSignalsIgnored ignored;
  pid_t child = 0;
  int error = ::posix_spawn(&child, file->c_str(), nullptr, attributes.get(), arguments.data(), variables.data());
  if (error != 0) return RunOutcome{false, error, -1};

  int status = 0;
  // A signal handler can interrupt the wait with EINTR; the child is still running then, so the
  // wait is repeated.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return RunOutcome{true, 0, -1};
  }
  // An exit with 3 gives 3; an end by SIGINT, signal 2, gives 128 + 2 = 130.
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return RunOutcome{true, 0, exitCode};
}

bool ChangeDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace vantord
