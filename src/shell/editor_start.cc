/*
 * Turns the edit commands into the start of an editor on a work file. The handlers in the command
 * table choose the file letter and the kind of editor; StartEditor then leaves a placeholder in
 * the shared context and either opens a window or runs the program slot.
 */
#include "shell/editor_start.h"

#include <string>

#include "config/settings.h"
#include "editor/window_services.h"
#include "launch/placeholders.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"

namespace shell {

namespace {

using config::CommandCall;
using config::CommandRow;

ShellApp& Shell(const CommandCall& call) { return static_cast<ShellApp&>(call.app); }

bool InternalEditorConfigured() { return config::settings().UseInternalEditor != 0; }

void Edit(const CommandCall& call) { StartEditor(Shell(call), kEditCurrentFile, InternalEditorConfigured()); }
void EditMain(const CommandCall& call) { StartEditor(Shell(call), kEditMainFile, InternalEditorConfigured()); }
// The editor that is not the configured one.
void EditAlternate(const CommandCall& call) {
  StartEditor(Shell(call), kEditCurrentFile, !InternalEditorConfigured());
}

constexpr bool kStartsDisabled = true;

constexpr CommandRow kEditorStartCommands[] = {
    {cmEdit, Edit, WhenEditorAndFile, kStartsDisabled},
    {cmEditMain, EditMain, OnceThereIsAFile, kStartsDisabled},
    {cmEditAlternate, EditAlternate, OnceThereIsAFile, kStartsDisabled},
};

}  // namespace

void StartEditor(ShellApp& shell, EditorFile file, bool internal) {
  launch::PlaceholderContext& context = launch::placeholderContext();
  // Stores "%e" for the current file and "%p" for the main document. This has to come before the
  // branch: the window path expands it here, while the slot's command line picks it up from the
  // context.
  context.EditorFileName = std::string{'%', static_cast<char>(file)};
  if (internal) {
    editor::OpenEditor(launch::ExpandPlaceholders(context.EditorFileName.view()), true);
    return;
  }
  shell.runSlot(config::kSlotEditor, config::SlotCommand(config::kSlotEditor));
}

void AddEditorStartCommands(config::CommandTable& table) { table.add(kEditorStartCommands); }

}  // namespace shell
