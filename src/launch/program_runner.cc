#include "launch/program_runner.h"

#include <vector>

#include "platform/command_interpreter.h"
#include "platform/command_words.h"
#include "platform/current_directory.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/program_search.h"
#include "platform/upcase.h"

namespace launch {

namespace {

using launcher::LauncherMemory;

// A program path with this extension (any letter case) is a batch file,
// run by the command interpreter.
constexpr std::string_view kBatchExtension = ".BAT";

// The short copies of the program and its tail leave room for the zero
// byte and the carriage return that follow them.
constexpr std::size_t kShownProgramLength = launcher::kLauncherProgram.kCapacity - 1;
constexpr std::size_t kShownTailLength = launcher::kLauncherTail.kCapacity - 1;

// A run's command as the launcher executes it, as it is shown, and as the
// daemon is asked to run it.
struct PreparedCommand {
  // The argument words, the program first; empty when there is nothing to run.
  std::vector<std::string> words;
  // Programs that must exist for the run to do anything.
  std::vector<std::string> programs;
  std::string shownProgram;
  std::string shownTail;
  DaemonCommand daemon;
};

bool IsBatchFile(std::string_view program) {
  return platform::UpCaseString(platform::SplitPath(program).extension) == kBatchExtension;
}

// The program path is one word, whatever it holds; the tail is split by
// the command-word rule, inserted names staying whole.
PreparedCommand DirectCommand(const std::string& program, const PlaceholderExpansion& tail) {
  PreparedCommand command;
  command.shownProgram = program;
  command.shownTail = tail.text();
  if (program.empty()) return command;
  command.words = {program};
  std::vector<std::string> arguments = platform::SplitCommandWords(tail.segments);
  command.words.insert(command.words.end(), arguments.begin(), arguments.end());
  command.programs = {program};
  return command;
}

// The program path and the tail as one command line for the interpreter,
// in which every inserted name is a quoted reference to a parameter of its
// own, so the interpreter never reads a name as syntax.
PreparedCommand InterpreterCommand(const std::string& program, const PlaceholderExpansion& tail) {
  std::vector<platform::CommandSegment> line;
  if (!program.empty()) line.push_back({program, true});
  line.push_back({" ", false});
  line.insert(line.end(), tail.segments.begin(), tail.segments.end());
  PreparedCommand command;
  command.words = platform::InterpreterWords(platform::BuildShellCommand(line));
  command.programs = {command.words.front()};
  if (!program.empty()) command.programs.push_back(program);
  command.shownProgram = command.words.front();
  command.shownTail = command.words[1] + " " + program + " " + tail.text();
  return command;
}

// The daemon's interpreter runs the program and its tail, unwrapped, as one
// command line; the inserted names are set as its positional parameters
// first, so that the line refers to them as it would on the launcher's side.
DaemonCommand DaemonInterpreterCommand(const std::string& program, const PlaceholderExpansion& tail) {
  std::vector<platform::CommandSegment> line;
  if (!program.empty()) line.push_back({program, true});
  line.push_back({" ", false});
  line.insert(line.end(), tail.segments.begin(), tail.segments.end());
  platform::ShellCommand shell = platform::BuildShellCommand(line);
  if (shell.values.empty()) return {'C', shell.line};
  std::string text = "set --";
  for (const std::string& value : shell.values) text += " " + platform::QuoteForShell(value);
  return {'C', text + "; " + shell.line};
}

PreparedCommand PrepareCommand(const config::ProgramEntry& entry, const PlaceholderExpansion& program,
                               const PlaceholderExpansion& tail) {
  std::string path(platform::TrimBlanks(program.text()));
  if ((entry.Flags & kDaemonProgram) != 0) {
    PreparedCommand command = DirectCommand(path, tail);
    command.daemon = (entry.Flags & kRunThroughInterpreter) != 0
                         ? DaemonInterpreterCommand(path, tail)
                         : DaemonCommand{'X', platform::JoinCommandWords(command.words)};
    return command;
  }
  bool wrapped = (entry.Flags & kRunThroughInterpreter) != 0 || IsBatchFile(path);
  return wrapped ? InterpreterCommand(path, tail) : DirectCommand(path, tail);
}

// The short copies describe the run; the launcher runs the words.
void ShowCommand(LauncherMemory& memory, const PreparedCommand& command, bool forDaemon) {
  std::string_view program = command.shownProgram;
  std::string_view tail = command.shownTail;
  if (forDaemon) {
    memory.set(launcher::kLauncherProgram, program);
    memory.set(launcher::kLauncherTail, tail);
    return;
  }
  memory.set(launcher::kLauncherProgram, program.substr(0, kShownProgramLength));
  memory.set(launcher::kLauncherTail, tail.substr(0, kShownTailLength));
  memory.terminate(launcher::kLauncherTail, '\r');
}

void SaveCurrentDirectory(LauncherMemory& memory, const std::string& current) {
  memory.set(launcher::kSavedDirectory, current);
  memory.set(launcher::kRestoreDirectory, current);
}

// The expanded WorkDir as a full path; the current directory when it is
// empty or names no directory (a run is not stopped by a bad WorkDir).
std::string RunDirectory(const config::ProgramEntry& entry, const PlaceholderContext& placeholders,
                         const std::string& current) {
  std::string expanded = ExpandPlaceholders(entry.WorkDir.view(), placeholders);
  if (expanded.empty() || current.empty()) return current;
  std::string full = platform::FullPath(expanded, current);
  return platform::DirectoryExists(full) ? full : current;
}

// The first program of the command that cannot be found as the launcher
// would look for it, or nothing.
std::optional<std::string> MissingProgram(const PreparedCommand& command, const std::string& runDirectory) {
  std::string searchPath = platform::ProgramSearchPath();
  for (const std::string& program : command.programs)
    if (!platform::FindProgramIn(program, searchPath, runDirectory)) return program;
  return std::nullopt;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

void ShowError(const RunHooks& hooks, int text, const std::string& argument) {
  if (hooks.showError) hooks.showError(text, argument);
}

// Nothing of an abandoned run may be carried out later.
RunOutcome Abandon(LauncherMemory& memory, RunOutcome outcome) {
  memory.set(launcher::kProgramWords, {});
  return outcome;
}

}  // namespace

RunContext& installedRunContext() {
  static RunContext context;
  return context;
}

RunOutcome RunProgram(const config::ProgramEntry* entry, int number, const RunContext& context) {
  if (entry == nullptr) return RunOutcome::kNoEntry;
  if (!context.memory || !context.memory->usable()) return RunOutcome::kNoLauncher;
  LauncherMemory memory = *context.memory;
  const PlaceholderContext& placeholders = context.placeholders ? *context.placeholders : placeholderContext();
  const config::Settings& settings = placeholders.settings ? *placeholders.settings : config::settings();
  bool forDaemon = (entry->Flags & kDaemonProgram) != 0;

  ClearQueryCancelled();
  memory.set(launcher::kLaunchError, "");
  PlaceholderExpansion program = ExpandPlaceholderSegments(entry->Program.view(), placeholders);
  PlaceholderExpansion tail = ExpandPlaceholderSegments(entry->CmdLine.view(), placeholders);
  // A command cut at the length limit would run something else than asked.
  bool complete = !program.truncated && !tail.truncated;
  PreparedCommand command = PrepareCommand(*entry, program, tail);
  ShowCommand(memory, command, forDaemon);

  std::string current = platform::CurrentDirectory();
  SaveCurrentDirectory(memory, current);
  std::string runDirectory = RunDirectory(*entry, placeholders, current);
  complete = memory.set(launcher::kRunDirectory, runDirectory) && complete;

  int environment = entry->Environment.empty()
                        ? -1
                        : config::FindEntry(settings.EnvironmentList, entry->Environment.view());
  std::optional<std::string_view> environmentText;
  if (environment >= 0) environmentText = settings.EnvironmentList.at(environment)->Text.view();
  complete = BuildEnvironment(environmentText, memory, placeholders) && complete;

  memory.set(launcher::kPendingCommand, static_cast<std::uint16_t>(number));
  if (QueryCancelled()) return Abandon(memory, RunOutcome::kQueryCancelled);

  if (!complete || command.words.empty() || !memory.set(launcher::kProgramWords, command.words)) {
    ShowError(context.hooks, config::kTextCannotPrepareRun, entry->Name.str());
    return Abandon(memory, RunOutcome::kRefused);
  }
  if (std::optional<std::string> missing = MissingProgram(command, runDirectory)) {
    ShowError(context.hooks, config::kTextCannotOpen, *missing);
    return Abandon(memory, RunOutcome::kRefused);
  }
  if (context.hooks.mayCloseWindows && !context.hooks.mayCloseWindows())
    return Abandon(memory, RunOutcome::kWindowsStayOpen);
  const auto& handOver = context.hooks.handOverToDaemon;
  if (forDaemon && handOver && handOver(*entry, number, command.daemon))
    return Abandon(memory, RunOutcome::kDeliveredToDaemon);
  if (context.hooks.endForLauncher) context.hooks.endForLauncher();
  return RunOutcome::kHandedToLauncher;
}

bool BuildEnvironment(std::optional<std::string_view> text, LauncherMemory& memory,
                      const PlaceholderContext& placeholders) {
  memory.set(launcher::kEnvSegment, 0);
  memory.set(launcher::kRunEnvironment, {});
  if (!text) return true;
  std::vector<std::string> block;
  for (const std::string& line : Lines(*text)) {
    PlaceholderExpansion expanded = ExpandPlaceholderSegments(line, placeholders);
    // A value cut at the length limit (a long PATH) would mislead the program.
    if (expanded.truncated) return false;
    std::string variable = expanded.text();
    if (!variable.empty()) block.push_back(std::move(variable));
  }
  if (!memory.set(launcher::kRunEnvironment, block)) return false;
  memory.set(launcher::kEnvSegment, launcher::kRunEnvironmentSegment);
  return true;
}

}  // namespace launch
