// The shell's own rows of the command table, and the list of the modules
// whose rows come before them.
#include "shell/shell_commands.h"

#include <optional>

#include "config/config_commands.h"
#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "launch/launch_commands.h"
#include "launch/placeholders.h"
#include "shell/shell_app.h"
#include "ui/desktop.h"

namespace shell {

namespace {

using config::AnswerWithoutAction;
using config::CommandCall;
using config::CommandRow;

ShellApp& Shell(const CommandCall& call) { return static_cast<ShellApp&>(call.app); }

bool HasCurrentFile() { return !config::settings().CurrentFile.empty(); }

bool SlotConfigured(int slot) { return config::settings().ProgramSlots.at(slot) != nullptr; }

// --- handlers

template <int Slot>
void RunSlot(const CommandCall& call) {
  Shell(call).runSlot(Slot, config::SlotCommand(Slot));
}

// The big TeX's slot and finished-command follow the TeX's when chosen.
void RunTeX(const CommandCall& call) {
  int big = config::settings().UseBigTeX & 1;
  Shell(call).runSlot(config::kSlotTeXprg + big, config::SlotCommand(config::kSlotTeXprg) + big);
}

void RunShell(const CommandCall& call) {
  if (SlotConfigured(config::kSlotShell)) RunSlot<config::kSlotShell>(call);
}

void RunTool(const CommandCall& call) {
  ShellApp& shell = Shell(call);
  int tool = call.command - cmFirstTool;
  if (shell.runRequest && config::settings().ToolList.at(tool))
    shell.runRequest(kRunTool, tool, config::ToolCommand(tool));
}

// The internal editor's untitled window comes with the editor.
void NewFile(const CommandCall& call) {
  if (config::settings().UseInternalEditor != 0) return;
  launch::placeholderContext().EditorFileName = config::GetText(config::kTextUntitled) + ".tex";
  RunSlot<config::kSlotEditor>(call);
}

void About(const CommandCall& call) { Shell(call).showAbout(); }

void HelpContext(const CommandCall& call) { Shell(call).showHelp(static_cast<std::uint16_t>(call.info), false); }

void HelpIndex(const CommandCall& call) { Shell(call).showHelp(config::hcHelpIndex, false); }

// --- enabling rules

std::optional<bool> Tileable(ui::Application& app) {
  return app.desktop && app.desktop->firstThat([](ui::View* v) {
    return (v->options & ui::ofTileable) && (v->state & ui::sfVisible);
  });
}

template <int Slot>
std::optional<bool> WhenSlotConfigured(ui::Application&) {
  return SlotConfigured(Slot);
}

template <int Slot>
std::optional<bool> WhenSlotAndFile(ui::Application&) {
  return SlotConfigured(Slot) && HasCurrentFile();
}

std::optional<bool> WhenEditorAndFile(ui::Application&) {
  return ((config::settings().UseInternalEditor & 1) || SlotConfigured(config::kSlotEditor)) && HasCurrentFile();
}

std::optional<bool> WhenTeXAndFile(ui::Application&) {
  bool big = (config::settings().UseBigTeX & 1) && SlotConfigured(config::kSlotBigTeXprg);
  return (SlotConfigured(config::kSlotTeXprg) || big) && HasCurrentFile();
}

// Enabled once there is a current file; without one they stay as they are.
std::optional<bool> OnceThereIsAFile(ui::Application&) {
  if (HasCurrentFile()) return true;
  return std::nullopt;
}

std::optional<bool> WhenPrinterAndFile(ui::Application&) {
  return HasCurrentFile() && !config::settings().PrinterList.empty();
}

constexpr bool kStartsDisabled = true;

// Rows whose handler is AnswerWithoutAction stand for a module still to
// come; that module takes the row over into its own file.
constexpr CommandRow kShellCommands[] = {
    // The framework tiles and cascades; the shell says when there is
    // something to arrange.
    {ui::cmTile, nullptr, Tileable},
    {ui::cmCascade, nullptr, Tileable},
    // The editor's commands: it enables them while it has the focus.
    {ui::cmCut, nullptr, nullptr, kStartsDisabled},
    {ui::cmCopy, nullptr, nullptr, kStartsDisabled},
    {ui::cmPaste, nullptr, nullptr, kStartsDisabled},
    {ui::cmUndo, nullptr, nullptr, kStartsDisabled},
    {ui::cmClear, nullptr, nullptr, kStartsDisabled},
    {cmSave, nullptr, nullptr, kStartsDisabled},
    {cmSaveAs, nullptr, nullptr, kStartsDisabled},
    {cmFindText, nullptr, nullptr, kStartsDisabled},
    {cmReplaceText, nullptr, nullptr, kStartsDisabled},
    {cmRepeatSearch, nullptr, nullptr, kStartsDisabled},

    {cmNewFile, NewFile},
    {cmDeleteAuxFiles, AnswerWithoutAction, OnceThereIsAFile, kStartsDisabled},
    {cmMainFromWindow, AnswerWithoutAction, OnceThereIsAFile, kStartsDisabled},
    {cmEditMain, AnswerWithoutAction, OnceThereIsAFile, kStartsDisabled},
    {cmEditAlternate, AnswerWithoutAction, OnceThereIsAFile, kStartsDisabled},
    {cmFileWindow, AnswerWithoutAction, OnceThereIsAFile, kStartsDisabled},
    {cmShowClipboard, AnswerWithoutAction},
    {cmEditorOptions, AnswerWithoutAction},

    {cmEdit, AnswerWithoutAction, WhenEditorAndFile, kStartsDisabled},
    {cmRunTeXcad, RunSlot<config::kSlotTeXcad>, WhenSlotConfigured<config::kSlotTeXcad>},
    {cmRunTeX, RunTeX, WhenTeXAndFile, kStartsDisabled},
    {cmRunBigTeX, nullptr, WhenSlotConfigured<config::kSlotBigTeXprg>},
    {cmRunBibTeX, RunSlot<config::kSlotBibTeX>, WhenSlotAndFile<config::kSlotBibTeX>, kStartsDisabled},
    {cmRunIndexer, RunSlot<config::kSlotIndexer>, WhenSlotAndFile<config::kSlotIndexer>, kStartsDisabled},
    {cmRunMFjob, nullptr, WhenSlotConfigured<config::kSlotMFjob>},
    {cmRunPreviewer, RunSlot<config::kSlotPreviewer>, WhenSlotAndFile<config::kSlotPreviewer>, kStartsDisabled},
    {cmRunShell, RunShell, WhenSlotConfigured<config::kSlotShell>},
    {cmPrint, AnswerWithoutAction, WhenPrinterAndFile, kStartsDisabled},

    {cmEditorFocused, AnswerWithoutAction},
    {cmOpenSource, AnswerWithoutAction},
    {cmChooseMain, AnswerWithoutAction},
    {cmChangeDir, AnswerWithoutAction},
    {cmDirectories, AnswerWithoutAction},
    {cmFormatDirs, AnswerWithoutAction},
    {cmFormats, AnswerWithoutAction},
    {cmPrinters, AnswerWithoutAction},
    {cmTools, AnswerWithoutAction},
    {cmEnvironments, AnswerWithoutAction},
    {cmLanguage, AnswerWithoutAction},
    {cmColors, AnswerWithoutAction},
    {cmMouse, AnswerWithoutAction},
    {cmSaveConfig, AnswerWithoutAction},
    {cmWindowList, AnswerWithoutAction},

    {cmAbout, About},
    {cmHelpContext, HelpContext},
    {cmHelpIndex, HelpIndex},
    {cmFirstTool, cmLastTool, RunTool},
    // A shell run: nothing more to do.
    {cmShellFinished, AnswerWithoutAction},
};

}  // namespace

void AddAllCommands(config::CommandTable& table) {
  // The modules below the shell, each with the rows of its own commands.
  config::AddConfigCommands(table);
  launch::AddLaunchCommands(table);
  table.add(kShellCommands);
}

}  // namespace shell
