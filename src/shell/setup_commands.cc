#include "platform/paths.h"
#include "shell/setup_commands.h"

#include <optional>
#include <string>

#include "config/settings.h"
#include "editor/file_viewer.h"
#include "editor/message_window.h"
#include "editor/syntax_colours.h"
#include "files/file_dialog.h"
#include "launch/directories_dialog.h"
#include "launch/environments_dialog.h"
#include "launch/format_dirs_dialog.h"
#include "launch/formats_dialog.h"
#include "launch/language_dialog.h"
#include "launch/pipe_client.h"
#include "launch/printers_dialog.h"
#include "launch/program_entry_dialog.h"
#include "launch/program_runner.h"
#include "launch/tools_dialog.h"
#include "setup/color_dialog.h"
#include "setup/mouse_dialog.h"
#include "shell/aux_files_dialog.h"
#include "shell/editor_options_dialog.h"
#include "shell/print_dialog.h"
#include "shell/save_config_command.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell/shell_menus.h"
#include "shell/view_log_dialog.h"

namespace shell {

namespace {

using config::CommandCall;
using config::CommandRow;

// The cast is unchecked, so these handlers may be dispatched only with a ShellApp as the
// application; ShellApp::handleEvent passes itself.
ShellApp& Shell(const CommandCall& call) { return static_cast<ShellApp&>(call.app); }
config::Settings& Settings() { return config::settings(); }

// --- handlers

void Directories(const CommandCall&) { launch::DirectoriesDialog(Settings()); }
void FormatDirs(const CommandCall&) { launch::FormatDirsDialog(Settings()); }
void Formats(const CommandCall&) { launch::FormatsDialog(Settings()); }
void Printers(const CommandCall&) { launch::PrintersDialog(Settings()); }
void Environments(const CommandCall&) { launch::RunEnvironmentsDialog(Settings()); }
// Loading the message file again rebuilds the menus in its language.
void Language(const CommandCall&) { launch::LanguageDialog(Settings()); }
void SaveConfig(const CommandCall&) { SaveConfigCommand(Settings()); }
void DeleteAuxFiles(const CommandCall&) { DeleteAuxFilesDialog(Settings()); }
void ViewLog(const CommandCall&) { ViewLogDialog(Settings()); }

// The Tools menu follows the list, whatever the dialog's end.
void Tools(const CommandCall& call) {
  launch::ToolsDialog(Settings());
  RebuildToolsMenu(Shell(call).menuBar);
}

// The editor's syntax colours are entries of the palette too.
void Colors(const CommandCall& call) {
  if (!setup::RunColorDialog(Settings())) return;
  ShellApp& shell = Shell(call);
  // This copies the configured colours into the palette, so it has to run before the palette is
  // handed to the editor.
  shell.refreshDisplay();
  editor::ReloadSyntaxColours(shell.appPalette(shell.paletteKind()));
}

// The terminal gets the swapped buttons and the delay from the settings.
void Mouse(const CommandCall& call) {
  if (setup::RunMouseDialog(Settings())) Shell(call).refreshDisplay();
}

// The editor windows show the new switches (syntax colouring, wrapping).
void EditorOptions(const CommandCall& call) {
  if (EditorOptionsDialog(Settings())) Shell(call).refreshDisplay();
}

void Print(const CommandCall& call) {
  config::Settings& s = Settings();
  ShellApp& shell = Shell(call);
  // runRequest may be unset, and then the choice made in the dialog starts no run.
  if (!PrintDialog(s) || !shell.runRequest) return;
  shell.runRequest(kRunPrinter, s.CurrentPrinter, config::PrinterCommand(s.CurrentPrinter));
}

// --- enabling rules

// Enabled once there is a current file; without one they stay as they are.
std::optional<bool> OnceThereIsAFile(ui::Application&) {
  if (!Settings().CurrentFile.empty()) return true;
  return std::nullopt;
}

// Gives an answer each time, unlike OnceThereIsAFile, so printing is disabled again when the
// printer list becomes empty.
std::optional<bool> WhenPrinterAndFile(ui::Application&) {
  return !Settings().CurrentFile.empty() && !Settings().PrinterList.empty();
}

// For cmDeleteAuxFiles the starting state matters most: its rule gives no answer until a file is
// current, so the command stays disabled up to then.
constexpr bool kStartsDisabled = true;

constexpr CommandRow kSetupCommands[] = {
    {cmDeleteAuxFiles, DeleteAuxFiles, OnceThereIsAFile, kStartsDisabled},
    {cmEditorOptions, EditorOptions},
    {cmPrint, Print, WhenPrinterAndFile, kStartsDisabled},
    {cmViewLog, ViewLog},
    {cmDirectories, Directories},
    {cmFormatDirs, FormatDirs},
    {cmFormats, Formats},
    {cmPrinters, Printers},
    {cmTools, Tools},
    {cmEnvironments, Environments},
    {cmLanguage, Language},
    {cmColors, Colors},
    {cmMouse, Mouse},
    {cmSaveConfig, SaveConfig},
};

// The wait window of the run the daemon has; one at a time.
editor::MessageWindow* g_waitWindow = nullptr;

}  // namespace

void AddSetupCommands(config::CommandTable& table) { table.add(kSetupCommands); }

void InstallSetupServices(const LauncherLink& link) {
  RememberLastRun(link.pendingCommand());
  launch::SetFileBrowser([](const launch::FileBrowseRequest& r) -> std::optional<std::string> {
    std::string masks = r.masks;
    std::optional<std::string> chosen = files::RunFileDialog(
        {r.initialName, r.titleText, r.labelText, r.flags, r.historyId, r.helpCtx}, masks);
    if (chosen && chosen->empty()) return std::nullopt;
    return chosen;
  });
  SetLogViewer([](const std::string& fullName) { editor::ViewFile(fullName); });
  launch::installedRunContext().hooks.handOverToDaemon = launch::HandOverRun;
  launch::PipeClientHooks& hooks = launch::pipeClient().hooks;
  hooks.showWait = [](const std::string& text, const std::string& caption) {
    g_waitWindow = editor::ShowWaitWindow(text, caption);
  };
  // The viewer of a run's log shows what the daemon's run wrote.
  hooks.reloadLog = [](const std::string& logFile) {
    editor::FileViewerWindow* window = editor::FindFileViewer(platform::FullPath(logFile));
    if (window && window->viewer) window->viewer->reloadIfChanged();
  };
  hooks.closeWait = [] {
    editor::CloseWaitWindow(g_waitWindow);
    g_waitWindow = nullptr;
  };
  // Esc gives up the wait for the daemon; SIGTERM ends it.
  hooks.whileWaiting = launch::ChoiceOfTerminal;
  hooks.finishRun = [](std::uint16_t command, int exitCode) {
    RememberLastRun(command);
    if (ui::Application* app = ui::Application::instance()) app->putEvent(ui::Event::command(command, exitCode));
  };
}

}  // namespace shell
