/*
 * Finds, creates and reuses editor windows on the application's desktop, and passes dialogs to the
 * application to run. The desktop is looked up afresh on each call, never cached. OpenEditor first
 * seeks a window that has the file, then either creates one or loads the file into the front
 * editor window; GoToFileLine builds on it. Both turn the name into a full path first, because the
 * search compares names exactly. The clipboard's window is found again by its editor having undo
 * switched off.
 */
#include "editor/window_services.h"

#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/editor_commands.h"
#include "editor/editor_streams.h"
#include "editor/file_editor.h"
#include "editor/file_viewer.h"
#include "editor/info_window.h"
#include "editor/message_list.h"
#include "editor/outline.h"
#include "platform/paths.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace editor {

namespace {

ui::Application* App() { return ui::Application::instance(); }

// Names as the editors keep them, so that a file is found whatever way its
// name was written.
std::string EditorName(std::string_view fileName) {
  return fileName.empty() ? std::string() : platform::FullPath(fileName);
}

// The static cast holds because the callback accepts only views that passed the dynamic cast.
EditWindow* FirstEditWindow(const ui::Desktop& desktop, bool (*test)(const EditWindow&)) {
  return static_cast<EditWindow*>(desktop.firstThat([test](ui::View* v) {
    auto* window = dynamic_cast<EditWindow*>(v);
    return window != nullptr && test(*window);
  }));
}

// A new editor window on the desktop; nullptr when its file could not be
// loaded.
EditWindow* CreateEditWindow(ui::Desktop& desktop, const std::string& fileName, bool show) {
  // Number and bounds are worked out before the insertion, so the new window counts neither as
  // holder of a number nor as the current window.
  const int number = show ? NextFreeWindowNumber() : ui::wnNoNumber;
  auto* window = static_cast<EditWindow*>(App()->validView(new EditWindow(NewWindowBounds(), fileName, number)));
  if (window == nullptr) return nullptr;
  window->helpCtx = kHelpEditWindow;
  if (!show) window->hide();
  desktop.insert(window);
  return window;
}

// The window takes fileName unless the user keeps its text; nullptr when
// the new file could not be loaded (the window then keeps its old one).
EditWindow* ReuseEditWindow(EditWindow& window, const std::string& fileName) {
  // This asks the save question. A refusal still returns the window, with its old file in it, so a
  // caller that needs the new file must compare names as GoToFileLine does.
  if (!window.editor->valid(ui::cmClose)) return &window;
  if (!window.replaceEditor(fileName)) return nullptr;
  window.select();
  return &window;
}

}  // namespace

ui::Desktop* ServiceDesktop() { return App() != nullptr ? App()->desktop : nullptr; }

ui::View* FindDesktopView(bool (*is)(ui::View*)) {
  ui::Desktop* desktop = ServiceDesktop();
  return desktop != nullptr ? desktop->firstThat(is) : nullptr;
}

ui::Window* InsertDesktopWindow(ui::Window* window) {
  ui::Desktop* desktop = ServiceDesktop();
  // The window belongs to this function from the call on, so it is freed when there is no desktop
  // to take it.
  if (desktop == nullptr) {
    delete window;
    return nullptr;
  }
  auto* valid = static_cast<ui::Window*>(App()->validView(window));
  if (valid != nullptr) desktop->insert(valid);
  return valid;
}

EditWindow* OpenEditor(std::string_view fileName, bool show) {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return nullptr;
  const std::string name = EditorName(fileName);

  // An empty name can match an untitled window, which then comes to the front instead of a new one
  // being made. A match on the clipboard's window is passed over.
  if (EditWindow* open = FindEditorWindow(name); open != nullptr && !open->isClipboardWindow()) {
    open->select();
    return open;
  }
  EditWindow* front = FrontEditWindow();
  const bool alwaysNew = (config::settings().EditorFlags & config::kEditorAlwaysNewWindow) != 0;
  if (alwaysNew || front == nullptr || front->isClipboardWindow() || front->editor == nullptr)
    return CreateEditWindow(*desktop, name, show);
  return ReuseEditWindow(*front, name);
}

EditWindow* FindEditorWindow(const std::string& fileName) {
  // The message carries a pointer to non-const data, hence the copy.
  std::string name = fileName;
  return dynamic_cast<EditWindow*>(ui::message(ServiceDesktop(), ui::evBroadcast, cmFindEditor, &name));
}

EditWindow* FrontEditWindow() {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return nullptr;
  return FirstEditWindow(*desktop, [](const EditWindow&) { return true; });
}

void NotifyTitleChanged(EditWindow* window) { ui::message(window, ui::evBroadcast, cmRedrawFrame, nullptr); }

int NextFreeWindowNumber() {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return 1;
  auto taken = [desktop](int n) {
    return desktop->firstThat([n](ui::View* v) {
      return KindOfWindow(v).has_value() && static_cast<ui::Window*>(v)->number == n;
    }) != nullptr;
  };
  // With numbers 1, 2 and 4 in use the loop stops at 3, so the number of a closed window is given
  // out again.
  int n = 1;
  while (taken(n)) ++n;
  return n;
}

ui::Rect NewWindowBounds() {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return ui::Rect();
  ui::View* current = desktop->current;
  // The step may land on the background or on a hidden window; the next test rules both out.
  if (current != nullptr && KindOfWindow(current) == WindowKind::kInformation) current = current->nextView();
  if (current != nullptr && current != desktop->background && current->getState(ui::sfVisible)) {
    ui::Rect r = current->getBounds();
    // Only the top left corner moves, so each window is one cell narrower and lower than the last:
    // (0,0)-(80,23) leads to (1,1)-(80,23). Once that gets too small, placement starts over with
    // the whole desktop.
    r.a.x += 1;
    r.a.y += 1;
    if (r.width() >= ui::Window::kMinWinSize.x && r.height() >= ui::Window::kMinWinSize.y) return r;
  }
  return desktop->getExtent();
}

EditWindow* GoToFileLine(std::string_view fileName, int line) {
  const std::string name = EditorName(fileName);
  EditWindow* window = FindEditorWindow(name);
  if (window == nullptr || window->isClipboardWindow()) window = OpenEditor(name, true);
  // After a cancelled save question the window still holds another file, where the line number
  // would mean nothing.
  if (window == nullptr || window->editor == nullptr || window->editor->fileName != name) return window;
  ui::Event goTo = ui::Event::command(cmGoToLineNumber, line);
  // Handed straight to the window instead of being queued, so that it reaches this one whichever
  // window is current.
  window->handleEvent(goTo);
  window->select();
  return window;
}

EditWindow* SetUpClipboard() {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return nullptr;
  EditWindow* window = FirstEditWindow(*desktop, [](const EditWindow& w) {
    return w.editor != nullptr && !w.editor->undoEnabled;
  });
  // Made afresh rather than opened: opening could find or take one of the
  // user's windows, whose text the clipboard would then overwrite.
  if (window == nullptr) window = CreateEditWindow(*desktop, {}, false);
  if (window == nullptr) return nullptr;
  SetClipboard(window->editor);
  // This is also the mark the search above looks for, so a later call finds this window instead of
  // making another.
  window->editor->undoEnabled = false;
  NotifyTitleChanged(window);
  return window;
}

std::uint16_t ExecDialog(ui::View* dialog, void* data) {
  // The dialog is deleted even when it cannot run, so the caller gives it up in either case.
  if (App() == nullptr) {
    delete dialog;
    return ui::cmCancel;
  }
  return App()->executeDialog(dialog, data);
}

void RegisterWindowStreamTypes(ui::StreamRegistry& registry) {
  RegisterEditorStreamTypes(registry);
  registry.registerType<EditWindow>(kStreamEditWindow);
  registry.registerType<InfoInterior>(kStreamInfoInterior);
  registry.registerType<InfoWindow>(kStreamInfoWindow);
  RegisterFileViewerStreamTypes(registry);
  RegisterMessageListStreamTypes(registry);
  RegisterOutlineStreamTypes(registry);
}

}  // namespace editor
