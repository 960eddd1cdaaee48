#include "vantord/program_start.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantord {

namespace {

// Used when the environment has no PATH.
constexpr std::string_view kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file to execute for `name`, or an empty string.
std::string FindProgram(const std::string& name, std::string_view searchPath) {
  if (name.find('/') != std::string::npos) return name;
  if (name.empty()) return {};
  for (std::size_t start = 0; start <= searchPath.size();) {
    std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
    std::string dir(searchPath.substr(start, end - start));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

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
  std::string file = words.empty() ? std::string() : FindProgram(words.front(), searchPath.empty() ? kDefaultSearchPath : searchPath);
  if (file.empty()) return RunOutcome{false, ENOENT, -1};

  std::vector<char*> arguments = PointerList(words);
  std::vector<char*> variables = PointerList(environment);
  ProgramAttributes attributes;
  TerminalSignalsIgnored ignored;
  pid_t child = 0;
  int error = ::posix_spawn(&child, file.c_str(), nullptr, attributes.get(), arguments.data(), variables.data());
  if (error != 0) return RunOutcome{false, error, -1};

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return RunOutcome{true, 0, -1};
  }
  int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return RunOutcome{true, 0, exitCode};
}

bool ChangeDirectory(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace vantord
