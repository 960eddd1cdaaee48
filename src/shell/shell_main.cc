#include "shell/shell_main.h"

#include <iostream>
#include <optional>

#include "config/command_numbers.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "launch/complete_build.h"
#include "launch/placeholders.h"
#include "launch/program_runner.h"
#include "launcher/launcher.h"
#include "platform/standard_streams.h"
#include "shell/block_launcher_link.h"
#include "shell/internal_error.h"
#include "shell/query_dialog.h"
#include "shell/setup_commands.h"
#include "shell/shell_app.h"
#include "ui/desktop.h"
#include "ui/terminal_backend.h"

namespace shell {

namespace {

// What the shell is made of. It outlives the start and the event loop, so
// that an exception thrown in them leaves the texts to be rescued.
struct ShellParts {
  std::optional<BlockLauncherLink> link;
  StartState state;
  std::optional<ui::TerminalBackend> terminal;
  std::optional<ShellApp> app;
};

// The shell from its start to its end; the exit code.
int RunShell(launcher::Start& start, ShellParts& parts) {
  // Without a terminal on both sides the screen's codes would land in a
  // file or a pipe.
  if (!platform::StandardStreamsAreTerminals()) {
    std::cerr << "quillbox: standard input and output must be a terminal" << std::endl;
    return 2;
  }
  BlockLauncherLink& link = parts.link.emplace(start.memory());
  bool restart = start.restartCode().has_value();
  config::SetTextFileNameExpander([](const std::string& name) { return launch::ExpandPlaceholders(name); });

  StartState& state = parts.state;
  if (int rc = PrepareStart(link, restart, restart ? *start.restartCode() : 0, state, std::cout)) return rc;

  if (restart) state.launchError = link.launchError();

  ui::TerminalBackend& terminal = parts.terminal.emplace();
  if (!terminal.ok()) {
    // Like a configuration error, before the desktop exists.
    std::cout << "quillbox: " << terminal.error() << std::endl;
    return 2;
  }
  InstallSetupServices(link);
  ShellApp& shell = parts.app.emplace(terminal, link, state);
  launch::placeholderContext().askQuery = [](std::string_view prompt) { return AskQuery(prompt); };

  launch::RunContext& run = launch::installedRunContext();
  run.memory = link.memory();
  // A text the user does not save now is kept across the run, not lost.
  run.hooks.mayCloseWindows = [&shell] { return !shell.desktop || shell.desktop->valid(config::cmCloseForRun); };
  run.hooks.endForLauncher = [&shell] { shell.endForRun(); };
  run.hooks.showError = [](int text, const std::string& argument) {
    config::ShowMessageBox(text, {argument}, config::kErrorBox);
  };
  shell.runRequest = [](int kind, int index, int command) {
    const config::Settings& s = config::settings();
    const config::ProgramEntry* entry = nullptr;
    switch (kind) {
      case kRunSlot: entry = s.ProgramSlots.at(index); break;
      case kRunPrinter: entry = s.PrinterList.at(index); break;
      case kRunTool: entry = s.ToolList.at(index); break;
      default: break;
    }
    launch::RunProgram(entry, command);
  };

  shell.run();
  shell.shutDown();
  return shell.exitCode();
}

}  // namespace

int ShellMain(launcher::Start& start) {
  int exitCode = 0;
  {
    // Declared out here, destroyed in the reverse order: the application
    // first, then the terminal it draws on, then the link it uses.
    ShellParts parts;
    InternalErrorHooks hooks;
    hooks.rescueTexts = [&parts] {
      if (parts.app) parts.app->rescueAfterFailure();
    };
    hooks.restoreTerminal = [&parts] {
      if (parts.terminal) parts.terminal->shutdown();
    };
    exitCode = RunGuarded([&] { return RunShell(start, parts); }, hooks, std::cerr);
  }
  // With the terminal back on the normal screen: the line that says what
  // a complete build runs now, above the program's own output.
  if (const std::string line = launch::TakeRunAnnouncement(); !line.empty() && exitCode == launcher::kRunRequestExitCode)
    std::cout << line << std::endl;
  return exitCode;
}

}  // namespace shell
