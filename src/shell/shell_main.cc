#include "shell/shell_main.h"

#include <iostream>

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
#include "shell/query_dialog.h"
#include "shell/setup_commands.h"
#include "shell/shell_app.h"
#include "ui/desktop.h"
#include "ui/terminal_backend.h"

namespace shell {

namespace {

int RunShell(launcher::Start& start) {
  // Without a terminal on both sides the screen's codes would land in a
  // file or a pipe.
  if (!platform::StandardStreamsAreTerminals()) {
    std::cerr << "quillbox: standard input and output must be a terminal" << std::endl;
    return 2;
  }
  BlockLauncherLink link(start.memory());
  bool restart = start.restartCode().has_value();
  config::SetTextFileNameExpander([](const std::string& name) { return launch::ExpandPlaceholders(name); });

  StartState state;
  if (int rc = PrepareStart(link, restart, restart ? *start.restartCode() : 0, state, std::cout)) return rc;

  if (restart) state.launchError = link.launchError();

  ui::TerminalBackend terminal;
  if (!terminal.ok()) {
    // Like a configuration error, before the desktop exists.
    std::cout << "quillbox: " << terminal.error() << std::endl;
    return 2;
  }
  InstallSetupServices(link);
  ShellApp app(terminal, link, state);
  launch::placeholderContext().askQuery = [](std::string_view prompt) { return AskQuery(prompt); };

  launch::RunContext& run = launch::installedRunContext();
  run.memory = link.memory();
  // A text the user does not save now is kept across the run, not lost.
  run.hooks.mayCloseWindows = [&app] { return !app.desktop || app.desktop->valid(config::cmCloseForRun); };
  run.hooks.endForLauncher = [&app] { app.endForRun(); };
  run.hooks.showError = [](int text, const std::string& argument) {
    config::ShowMessageBox(text, {argument}, config::kErrorBox);
  };
  app.runRequest = [](int kind, int index, int command) {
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

  app.run();
  app.shutDown();
  return app.exitCode();
}

}  // namespace

int ShellMain(launcher::Start& start) {
  const int exitCode = RunShell(start);
  // With the terminal back on the normal screen: the line that says what
  // a complete build runs now, above the program's own output.
  if (const std::string line = launch::TakeRunAnnouncement(); !line.empty() && exitCode == launcher::kRunRequestExitCode)
    std::cout << line << std::endl;
  return exitCode;
}

}  // namespace shell
