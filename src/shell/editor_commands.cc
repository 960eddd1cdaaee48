#include "shell/editor_commands.h"

#include <optional>
#include <string>

#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/info_window.h"
#include "editor/window_list.h"
#include "editor/window_services.h"
#include "launch/placeholders.h"
#include "launch/run_completion.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "ui/desktop.h"

namespace shell {

namespace {

using config::CommandCall;
using config::CommandRow;

ShellApp& Shell(const CommandCall& call) { return static_cast<ShellApp&>(call.app); }

bool InternalEditorChosen() { return config::settings().UseInternalEditor != 0; }

void RunEditorProgram(ShellApp& shell) { shell.runSlot(config::kSlotEditor, config::SlotCommand(config::kSlotEditor)); }

// --- handlers

// Edits the file of the placeholder letter in the internal editor, or with
// the editor program, which runs through the shell's way of running slots.
void StartEditor(const CommandCall& call, char fileLetter, bool internal) {
  ShellApp& shell = Shell(call);
  launch::StartEditor(fileLetter, internal, [&shell](int slot, int number) {
    shell.runSlot(slot, number);
    return false;
  });
}

void Edit(const CommandCall& call) { StartEditor(call, launch::kCurrentFileLetter, InternalEditorChosen()); }

void EditMain(const CommandCall& call) { StartEditor(call, launch::kMainFileLetter, InternalEditorChosen()); }

// The editor that is not the configured one.
void EditAlternate(const CommandCall& call) { StartEditor(call, launch::kCurrentFileLetter, !InternalEditorChosen()); }

// An untitled text: a window of its own in the internal editor; the
// editor program gets the untitled text's name.
void NewFile(const CommandCall& call) {
  if (InternalEditorChosen()) {
    editor::OpenEditor("", true);
    return;
  }
  launch::placeholderContext().editorFileName = config::GetText(config::kTextUntitled) + ".tex";
  RunEditorProgram(Shell(call));
}

void FileWindow(const CommandCall&) {
  if (editor::InfoWindow* window = editor::ShowInfoWindow(true)) window->select();
}

void ShowClipboard(const CommandCall&) {
  editor::FileEditor* clipboard = editor::Clipboard();
  if (clipboard == nullptr || clipboard->owner == nullptr) return;
  clipboard->owner->show();
  clipboard->owner->select();
}

void WindowList(const CommandCall&) { editor::ShowWindowList(); }

// --- enabling rules

std::optional<bool> WhenEditorAndFile(ui::Application&) {
  return ((config::settings().UseInternalEditor & 1) || SlotConfigured(config::kSlotEditor)) && HasCurrentFile();
}

// The completion works in the editor window the desktop has in front.
std::optional<bool> WhenEditWindowInFront(ui::Application&) {
  ui::Desktop* desktop = editor::ServiceDesktop();
  auto* window = desktop ? dynamic_cast<editor::EditWindow*>(desktop->current) : nullptr;
  return window != nullptr && window->editor != nullptr;
}

constexpr bool kStartsDisabled = true;

constexpr CommandRow kEditorCommands[] = {
    {cmEdit, Edit, WhenEditorAndFile, kStartsDisabled},
    {cmEditMain, EditMain, OnceThereIsAFile, kStartsDisabled},
    {cmEditAlternate, EditAlternate, OnceThereIsAFile, kStartsDisabled},
    {cmNewFile, NewFile},
    {cmFileWindow, FileWindow, OnceThereIsAFile, kStartsDisabled},
    {cmShowClipboard, ShowClipboard},
    {cmWindowList, WindowList},
    // The front editor answers these and enables them while it has the
    // focus.
    {ui::cmCut, nullptr, nullptr, kStartsDisabled},
    {ui::cmCopy, nullptr, nullptr, kStartsDisabled},
    {ui::cmPaste, nullptr, nullptr, kStartsDisabled},
    {ui::cmUndo, nullptr, nullptr, kStartsDisabled},
    {cmRedo, nullptr, nullptr, kStartsDisabled},
    {ui::cmClear, nullptr, nullptr, kStartsDisabled},
    {cmSave, nullptr, nullptr, kStartsDisabled},
    {cmSaveAs, nullptr, nullptr, kStartsDisabled},
    {cmFindText, nullptr, nullptr, kStartsDisabled},
    {cmReplaceText, nullptr, nullptr, kStartsDisabled},
    {cmRepeatSearch, nullptr, nullptr, kStartsDisabled},
    // The front editor window answers it.
    {cmComplete, nullptr, WhenEditWindowInFront, kStartsDisabled},
};

}  // namespace

void AddEditorCommands(config::CommandTable& table) { table.add(kEditorCommands); }

}  // namespace shell
