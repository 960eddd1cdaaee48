/*
 * One executable plays two roles, and Main picks between them: the launcher, which stays alive for
 * the whole session, and the shell, which it starts as a child. The launcher checks its arguments,
 * prepares the configuration, fills a shared block and enters the loop of RunLauncher. When the
 * shell ends with kRunRequestExitCode, the launcher runs the program described in the block and
 * starts the shell again with that program's exit code. Every other end of the shell ends the
 * loop. The block carries data across these restarts, so it has to outlive each shell.
 */
#include "launcher/launcher.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "launcher/first_start.h"
#include "launcher/user_tail.h"
#include "platform/environment.h"
#include "platform/execute_program.h"
#include "platform/file_info.h"
#include "platform/own_executable.h"
#include "platform/paths.h"
#include "platform/termination_signals.h"
#include "platform/user_directories.h"

#ifndef QUILLBOX_VERSION
#define QUILLBOX_VERSION "unknown"
#endif

namespace launcher {

namespace {

constexpr const char* kUsage =
    "Usage: quillbox [OPTION]... [FILE [FILE]]\n"
    "A full-screen shell for working with TeX: edit documents, run TeX, BibTeX,\n"
    "the index processor, a previewer and printers on them, and step through\n"
    "TeX's errors, all from one desktop.\n"
    "\n"
    "With one FILE, that file becomes the current file; with two, the first is\n"
    "the main document and the second the current file. A name without an\n"
    "extension gets \".tex\".\n"
    "\n"
    "  -E          edit the named file at once instead of showing the banner\n"
    "  -N          start afresh instead of restoring the previous desktop\n"
    "  -CFILE      also read the configuration file FILE\n"
    "  -TDIR       keep the desktop file and temporary files in DIR\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "The configuration is read from QUILLBOX.CFG in $QUILLBOX_HOME (by default\n"
    "$XDG_CONFIG_HOME/quillbox or ~/.config/quillbox, where the first start puts\n"
    "a copy of the shipped configuration) and then from QUILLBOX.CFG in the\n"
    "current directory.\n"
    "\n"
    "Exit status: 0 normally, 2 when a configuration file or the command line\n"
    "is wrong, 1 when quillbox cannot run at all, 70 after an internal error,\n"
    "128+N when the shell was ended by signal N.\n";

constexpr const char* kVersion = "quillbox " QUILLBOX_VERSION "\n";

// The standard options the launcher answers itself.
struct StandardOption {
  std::string_view name;
  const char* output;
};
constexpr StandardOption kStandardOptions[] = {
    {"--help", kUsage},
    {"--version", kVersion},
};

void Complain(const std::string& text) { std::fprintf(stderr, "quillbox: %s\n", text.c_str()); }

// A shell ended by a signal (killed, or aborted after a fault it could not
// catch) may have left the terminal raw, without echo and on the
// alternate screen: the user gets the terminal back and one line saying
// what happened.
void ReportShellEndedBySignal(int signal, const platform::TerminalModes& terminal) {
  terminal.restoreCooked();
  terminal.restoreScreen();
  Complain("the shell was ended by signal " + std::to_string(signal) + " (" + platform::SignalDescription(signal) +
           "); the terminal was reset");
}

// The size test makes sure there is a character behind the name, and the '=' keeps longer names
// out: "PATH" matches "PATH=/bin" but not "PATHS=/bin".
bool IsVariable(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

std::vector<std::string> WithoutVariable(std::vector<std::string> environment, std::string_view name) {
  std::erase_if(environment, [name](const std::string& entry) { return IsVariable(entry, name); });
  return environment;
}

// Old entries are removed first, so the name occurs once and a lookup cannot find a stale value.
std::vector<std::string> WithVariable(std::vector<std::string> environment, std::string_view name,
                                      std::string_view value) {
  environment = WithoutVariable(std::move(environment), name);
  environment.push_back(std::string(name) + "=" + std::string(value));
  return environment;
}

// The whole text must be a number from 0 to 255. "12x" fails because parsing stops before the x,
// "-1" parses but is out of range, and an empty text is a parse error.
std::optional<int> ExitCodeArgument(std::string_view text) {
  int code = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
  if (error != std::errc() || end != text.data() + text.size() || code < 0 || code > 255) return std::nullopt;
  return code;
}

// Started by the launcher: the role argument and a block to open.
bool StartedAsShell(int argc, char** argv) {
  // Both signs are needed: a role argument typed by a user without the block's variable goes to
  // the launcher like any other argument. The argc test has to come first, as argv[1] is read
  // below.
  if (argc < 2 || !platform::EnvironmentVariable(platform::SharedBlock::kEnvironmentName)) return false;
  std::string_view role = argv[1];
  return role == kShellArgument || role == kRestartArgument;
}

Start StartShell(int argc, char** argv) {
  // Stays empty for a first start; a value tells the shell that it comes back from a run.
  std::optional<int> restartCode;
  if (argv[1] == kRestartArgument) {
    restartCode = argc == 3 ? ExitCodeArgument(argv[2]) : std::nullopt;
    if (!restartCode) {
      Complain("--restart needs the exit code of the run, 0 to 255");
      return Start::endWith(kUsageExitCode);
    }
  } else if (argc != 2) {
    Complain("--shell takes no further arguments");
    return Start::endWith(kUsageExitCode);
  }
  platform::SharedBlock block;
  if (platform::Outcome opened = block.openInherited(kLauncherMemorySize); !opened) {
    Complain(opened.error());
    return Start::endWith(kFailureExitCode);
  }
  // The mark is checked before anything else is read from the block, as a different layout would
  // put the fields in other places.
  if (!LauncherMemory(block.bytes()).hasLayoutMark()) {
    Complain("the shared block was made by another version of quillbox");
    return Start::endWith(kFailureExitCode);
  }
  // Ownership of the block moves into the Start, so it stays open after this function returns.
  return Start::shell(std::move(block), restartCode);
}

Start StartLauncher(const std::vector<std::string>& arguments) {
  // These options are answered wherever they stand among the arguments, and before any directory,
  // file or shared block is made. With several of them the first one given wins.
  for (const std::string& argument : arguments) {
    for (const StandardOption& option : kStandardOptions) {
      if (argument != option.name) continue;
      std::fputs(option.output, stdout);
      return Start::endWith(0);
    }
  }
  std::optional<std::string> tail = BuildUserTail(arguments);
  if (!tail) {
    Complain("the arguments are too long: together they may have at most " +
             std::to_string(kMaxUserTailLength) + " characters");
    return Start::endWith(kUsageExitCode);
  }
  std::string homeDir = platform::HomeDir();
  // A path that does not fit is refused here, because a shortened one would name another
  // directory.
  if (homeDir.size() > kWholeHomeDir.kCapacity) {
    Complain("the configuration directory " + homeDir + " is too long: it may have at most " +
             std::to_string(kWholeHomeDir.kCapacity) + " characters; set QUILLBOX_HOME to a shorter one");
    return Start::endWith(kUsageExitCode);
  }
  LauncherSetup setup;
  setup.shellProgram = platform::OwnExecutablePath();
  if (setup.shellProgram.empty()) {
    Complain("cannot tell where the quillbox program is");
    return Start::endWith(kFailureExitCode);
  }
  std::string dataDirectory = FindDataDirectory(setup.shellProgram);
  // Missing data files and a failed copy of the configuration are only reported; the start goes
  // on.
  if (dataDirectory.empty()) Complain("the installed data files (QUILLBOX.CFG, QUILLBOX.TXT) were not found");
  // This has to be asked before SeedConfiguration, which may create that very file and so hide
  // that this is the first use.
  const bool firstUse = !platform::FileExists(platform::JoinPath(homeDir, kConfigFileName));
  if (platform::Outcome seeded = SeedConfiguration(homeDir, dataDirectory); !seeded) Complain(seeded.error());

  // The block's variable is taken out of the environment that programs get by default, and
  // RunLauncher adds it for the shell alone. A quillbox started by such a program therefore
  // becomes a launcher of its own and does not take itself for this one's shell.
  setup.environment = WithoutVariable(platform::CurrentEnvironment(), platform::SharedBlock::kEnvironmentName);
  if (!dataDirectory.empty())
    setup.environment = WithVariable(std::move(setup.environment), kDataDirectoryVariable, dataDirectory);

  platform::SharedBlock block;
  if (platform::Outcome created = block.create(kLauncherMemorySize); !created) {
    Complain(created.error());
    return Start::endWith(kFailureExitCode);
  }
  LauncherMemory memory(block.bytes());
  // The memory is initialized before the first set.
  memory.initialize();
  memory.set(kUserTail, *tail);
  memory.set(kWholeUserTail, *tail);
  memory.set(kHomeDir, homeDir);
  memory.set(kWholeHomeDir, homeDir);
  memory.set(kFirstUse, firstUse ? 1 : 0);
  platform::TerminalModes terminal;
  // RunLauncher returns only when the session is over, so block can live in this frame.
  return Start::endWith(RunLauncher(setup, block, terminal));
}

}  // namespace

Start Start::endWith(int exitCode) {
  Start start;
  start.exitCode_ = exitCode;
  return start;
}

Start Start::shell(platform::SharedBlock block, std::optional<int> restartCode) {
  Start start;
  start.block_ = std::move(block);
  start.restartCode_ = restartCode;
  return start;
}

Start Main(int argc, char** argv) {
  if (StartedAsShell(argc, argv)) return StartShell(argc, argv);
  // With argc 0 the minimum keeps the start of the range from passing its end; otherwise the
  // program name is skipped.
  return StartLauncher(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

int RunLauncher(const LauncherSetup& setup, platform::SharedBlock& block, const platform::TerminalModes& terminal) {
  LauncherMemory memory(block.bytes());
  std::vector<std::string> shellEnvironment = setup.environment;
  shellEnvironment.push_back(block.environmentEntry());
  platform::TerminationSignals termination;
  // Empty on the first turn, which selects kShellArgument. After a run that ended with 2, the next
  // shell gets kRestartArgument followed by "2".
  std::optional<int> lastRun;
  for (;;) {
    platform::ProgramRequest shell;
    shell.arguments = {setup.shellProgram, std::string(lastRun ? kRestartArgument : kShellArgument)};
    if (lastRun) shell.arguments.push_back(std::to_string(*lastRun));
    shell.environment = shellEnvironment;
    // The child opens the block through openInherited, so the descriptor has to be passed on to it
    // along with the environment entry.
    shell.inheritedDescriptors = {block.descriptor()};
    platform::ProgramResult ended = platform::ExecuteProgram(shell);
    if (!ended.started) {
      Complain(ended.error);
      return kFailureExitCode;
    }
    // Only this code asks for a run; with any other, the shell's exit code becomes the launcher's
    // own.
    if (ended.exitCode != kRunRequestExitCode) {
      if (ended.signal != 0) ReportShellEndedBySignal(ended.signal, terminal);
      return ended.exitCode;
    }
    // Told to end: the shell has saved its desktop; nothing more is started.
    if (termination.received()) return kSignalExitBase + termination.received();
    lastRun = RunPreparedProgram(memory, setup.environment, terminal);
    // Asked again because the signal may have come while the program ran; without this the shell
    // would start once more after being told to end.
    if (termination.received()) return kSignalExitBase + termination.received();
  }
}

int RunPreparedProgram(LauncherMemory memory, const std::vector<std::string>& ownEnvironment,
                       const platform::TerminalModes& terminal) {
  platform::ProgramRequest run;
  run.arguments = memory.get(kProgramWords);
  // A zero kEnvSegment means that the shell prepared no environment of its own for this run.
  run.environment = memory.get(kEnvSegment) != 0 ? memory.get(kRunEnvironment) : ownEnvironment;
  run.workingDirectory = memory.get(kRunDirectory);
  // The request is used up once read: if the shell asks again without preparing a program, the run
  // fails with a message and does not repeat the old one. Clearing the error keeps an earlier
  // failure from being taken for this run's.
  memory.set(kProgramWords, {});
  memory.set(kLaunchError, "");
  if (run.arguments.empty()) {
    memory.set(kLaunchError, "no program was prepared for the run");
    return kCannotStartExitCode;
  }
  // The program starts with the terminal in cooked mode, whatever modes the shell left behind.
  terminal.restoreCooked();
  platform::ProgramResult result = platform::ExecuteProgram(run);
  if (!result.started) {
    // Also on the terminal, where the user screen shows it after the restart.
    Complain(result.error);
    memory.set(kLaunchError, result.error);
    // This value reaches the next shell the same way as a real exit code; the text in kLaunchError
    // tells the two apart.
    return kCannotStartExitCode;
  }
  return result.exitCode;
}

}  // namespace launcher
