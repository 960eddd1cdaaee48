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
#include "shell/shell_app.h"
#include "shell/shell_commands.h"

namespace shell {

namespace {

using config::CommandCall;
using config::CommandRow;

ShellApp& Shell(const CommandCall& call) { return static_cast<ShellApp&>(call.app); }

bool InternalEditorChosen() { return config::settings().UseInternalEditor != 0; }

void RunEditorProgram(ShellApp& shell) { shell.runSlot(config::kSlotEditor, config::SlotCommand(config::kSlotEditor)); }

// --- handlers

void Edit(const CommandCall& call) { StartEditor(Shell(call), 'e', InternalEditorChosen()); }

void EditMain(const CommandCall& call) { StartEditor(Shell(call), 'p', InternalEditorChosen()); }

// The editor that is not the configured one.
void EditAlternate(const CommandCall& call) { StartEditor(Shell(call), 'e', !InternalEditorChosen()); }

// An untitled text: a window of its own in the internal editor; the
// editor program gets the untitled text's name.
void NewFile(const CommandCall& call) {
  if (InternalEditorChosen()) {
    editor::OpenEditor("", true);
    return;
  }
  launch::placeholderContext().EditorFileName = config::GetText(config::kTextUntitled) + ".tex";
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
    {ui::cmClear, nullptr, nullptr, kStartsDisabled},
    {cmSave, nullptr, nullptr, kStartsDisabled},
    {cmSaveAs, nullptr, nullptr, kStartsDisabled},
    {cmFindText, nullptr, nullptr, kStartsDisabled},
    {cmReplaceText, nullptr, nullptr, kStartsDisabled},
    {cmRepeatSearch, nullptr, nullptr, kStartsDisabled},
};

}  // namespace

void AddEditorCommands(config::CommandTable& table) { table.add(kEditorCommands); }

void StartEditor(ShellApp& shell, char fileLetter, bool internal) {
  config::Path& name = launch::placeholderContext().EditorFileName;
  name = std::string{'%', fileLetter};
  if (!internal) {
    RunEditorProgram(shell);
    return;
  }
  // Without a file of that kind there is nothing to open.
  const std::string file = launch::ExpandPlaceholders(name.view());
  if (!file.empty()) editor::OpenEditor(file, true);
}

}  // namespace shell
