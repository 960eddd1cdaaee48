// The shell's own rows of the command table, and the list of the modules
// whose rows come before them.
#include "shell/shell_commands.h"

#include <optional>

#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "launch/launch_commands.h"
#include "shell/editor_commands.h"
#include "launch/placeholders.h"
#include "shell/setup_commands.h"
#include "shell/documents.h"
#include "shell/file_prompts.h"
#include "shell/shell_app.h"
#include "ui/desktop.h"

namespace shell {

namespace {

using config::AnswerWithoutAction;
using config::CommandCall;
using config::CommandRow;

ShellApp& Shell(const CommandCall& call) { return static_cast<ShellApp&>(call.app); }

// --- handlers

template <int Slot>
void RunSlot(const CommandCall& call) {
  Shell(call).runSlot(Slot, config::SlotCommand(Slot));
}

// The big TeX's slot and finished-command follow the TeX's when chosen.
// Without a file there is nothing to typeset, and the user is told how to
// name one.
void RunTeX(const CommandCall& call) {
  if (!HasCurrentFile()) {
    config::ShowMessageBox(config::kTextNothingToTypeset, {}, config::kNoticeBox);
    return;
  }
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

// Enabled without a file too, so that the key says why it cannot run.
std::optional<bool> WhenTeXConfigured(ui::Application&) {
  bool big = (config::settings().UseBigTeX & 1) && SlotConfigured(config::kSlotBigTeXprg);
  return SlotConfigured(config::kSlotTeXprg) || big;
}

constexpr bool kStartsDisabled = true;

// Rows whose handler is AnswerWithoutAction stand for a module still to
// come; that module takes the row over into its own file.
constexpr CommandRow kShellCommands[] = {
    // The framework tiles and cascades; the shell says when there is
    // something to arrange.
    {ui::cmTile, nullptr, Tileable},
    {ui::cmCascade, nullptr, Tileable},


    {cmRunTeXcad, RunSlot<config::kSlotTeXcad>, WhenSlotConfigured<config::kSlotTeXcad>},
    {cmRunTeX, RunTeX, WhenTeXConfigured, kStartsDisabled},
    {cmRunBigTeX, nullptr, WhenSlotConfigured<config::kSlotBigTeXprg>},
    {cmRunBibTeX, RunSlot<config::kSlotBibTeX>, WhenSlotAndFile<config::kSlotBibTeX>, kStartsDisabled},
    {cmRunIndexer, RunSlot<config::kSlotIndexer>, WhenSlotAndFile<config::kSlotIndexer>, kStartsDisabled},
    {cmRunMFjob, nullptr, WhenSlotConfigured<config::kSlotMFjob>},
    {cmRunPreviewer, RunSlot<config::kSlotPreviewer>, WhenSlotAndFile<config::kSlotPreviewer>, kStartsDisabled},
    {cmRunShell, RunShell, WhenSlotConfigured<config::kSlotShell>},


    {cmAbout, About},
    {cmHelpContext, HelpContext},
    {cmHelpIndex, HelpIndex},
    {cmFirstTool, cmLastTool, RunTool},
    // A shell run: nothing more to do.
    {cmShellFinished, AnswerWithoutAction},
};

}  // namespace

bool HasCurrentFile() { return !config::settings().CurrentFile.empty(); }

bool SlotConfigured(int slot) { return config::settings().ProgramSlots.at(slot) != nullptr; }

std::optional<bool> OnceThereIsAFile(ui::Application&) {
  if (HasCurrentFile()) return true;
  return std::nullopt;
}

void AddAllCommands(config::CommandTable& table) {
  // The modules below the shell, each with the rows of its own commands.
  launch::AddLaunchCommands(table);
  AddEditorCommands(table);
  AddSetupCommands(table);
  // The shell's files with rows of their own.
  AddDocumentCommands(table);
  AddFilePromptCommands(table);
  table.add(kShellCommands);
}

}  // namespace shell
