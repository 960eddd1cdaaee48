// A stand-in for quillbox in the launcher tests. Started by the test it is
// the real launcher; started by the launcher it plays the shell by a script
// in its environment, so that the tests can watch the launcher's duties:
//
//   QB_TEST_LOG     a file that gets one line per start of the shell:
//                   "first TAIL|QUILLBOX_DATA|HomeDir|FirstUse" or "restart CODE|LaunchError"
//   QB_TEST_RUNn    on the n-th start (1, 2, ...): the words of a program
//                   to run, separated by '|'; the shell prepares it and ends
//                   with 255. QB_TEST_ENVn (NAME=value strings separated by
//                   '|') and QB_TEST_DIRn give its environment and directory.
//   QB_TEST_EXIT    the exit code of a start without a run (default 0).
//   QB_TEST_SIGNAL  a signal the shell ends by, after it switched its
//                   terminal to raw mode and the alternate screen, as a
//                   shell killed in the middle of its work leaves it.

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher.h"

namespace {

std::optional<std::string> Variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

int CountLines(const std::string& path) {
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// Leaves the terminal as a full-screen program has it, and dies.
void DieByStartingSignal(int signal) {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  const char alternateScreen[] = "\x1b[?1049h\x1b[?1002h\x1b[?25l";
  [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, alternateScreen, sizeof alternateScreen - 1);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

int PlayShell(launcher::Start& start) {
  launcher::LauncherMemory memory = start.memory();
  std::string log = Variable("QB_TEST_LOG").value_or("/dev/null");
  {
    std::ofstream out(log, std::ios::app);
    if (start.restartCode())
      out << "restart " << *start.restartCode() << "|" << memory.get(launcher::kLaunchError) << "\n";
    else
      out << "first " << memory.get(launcher::kWholeUserTail) << "|" << Variable("QUILLBOX_DATA").value_or("")
          << "|" << memory.get(launcher::kWholeHomeDir) << "|" << memory.get(launcher::kFirstUse) << "\n";
  }
  if (std::optional<std::string> signal = Variable("QB_TEST_SIGNAL")) DieByStartingSignal(std::atoi(signal->c_str()));
  std::string n = std::to_string(CountLines(log));
  std::optional<std::string> run = Variable("QB_TEST_RUN" + n);
  if (!run) return std::atoi(Variable("QB_TEST_EXIT").value_or("0").c_str());
  memory.set(launcher::kProgramWords, Split(*run));
  if (std::optional<std::string> environment = Variable("QB_TEST_ENV" + n)) {
    memory.set(launcher::kRunEnvironment, Split(*environment));
    memory.set(launcher::kEnvSegment, launcher::kRunEnvironmentSegment);
  } else {
    memory.set(launcher::kEnvSegment, 0);
  }
  memory.set(launcher::kRunDirectory, Variable("QB_TEST_DIR" + n).value_or(""));
  return launcher::kRunRequestExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  launcher::Start start = launcher::Main(argc, argv);
  if (!start.isShell()) return start.exitCode();
  return PlayShell(start);
}
