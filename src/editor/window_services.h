#pragma once
// The desktop's window services: opening a file in an editor window (or
// finding the one that has it), the hidden clipboard window, window numbers
// and the place of a new window, going to a line of a file, and running a
// dialog on a data record. They work on the application's desktop and do
// nothing (answering none or cancel) before it exists.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/geometry.h"
#include "ui/object_stream.h"

namespace ui {
class Desktop;
class View;
class Window;
}  // namespace ui

namespace editor {

class EditWindow;

// The application's desktop, or nullptr.
ui::Desktop* ServiceDesktop();

// The front-most desktop view for which `is` holds, or nullptr.
ui::View* FindDesktopView(bool (*is)(ui::View*));
// The front-most window of the desktop that is a W, or nullptr.
template <class W>
W* FindWindowOfKind() {
  return static_cast<W*>(FindDesktopView([](ui::View* v) { return dynamic_cast<W*>(v) != nullptr; }));
}
// Puts a new window on the desktop, checked as the application checks a
// new view. nullptr when it failed the check (it is gone then) or there is
// no desktop.
ui::Window* InsertDesktopWindow(ui::Window* window);

// Opens fileName (made a full path; empty for an untitled text) in an
// editor window and returns it, or nullptr when the file could not be
// loaded (the user has been told). A window that has the file already comes
// to the front. Otherwise the front editor window takes the file after its
// save question, unless editor flag 0x0004 asks for a new window every
// time; the clipboard's window is never taken. A new window is numbered
// and shown when show is true, and hidden without a number otherwise.
EditWindow* OpenEditor(std::string_view fileName, bool show);

// The editor window whose file name is exactly fileName (empty: the
// clipboard or an untitled text), or nullptr.
EditWindow* FindEditorWindow(const std::string& fileName);

// The front-most editor window, hidden ones included, or nullptr.
EditWindow* FrontEditWindow();

// Makes the window redraw its frame, so that its title follows its file.
void NotifyTitleChanged(EditWindow* window);

// The smallest number from 1 up that no desktop window (of the kinds that
// are numbered) carries.
int NextFreeWindowNumber();

// Where a new window goes: the current window's place (the information
// window does not count) moved one cell right and down, or the whole
// desktop when there is no visible window or the moved place would be
// smaller than a window can be.
ui::Rect NewWindowBounds();

// Shows fileName (made a full path) at the 1-based line in an editor
// window, opening it when it is not open, and brings that window to the
// front. nullptr when the file could not be opened; a window that kept its
// own file (the user cancelled its save question) does not move.
EditWindow* GoToFileLine(std::string_view fileName, int line);

// Finds the clipboard's window after the desktop was restored (the editor
// window whose undo is off) or makes a new hidden one, and makes its editor
// the clipboard. Called once at start-up, after the desktop file is read.
EditWindow* SetUpClipboard();

// Runs dialog modally in the desktop after the application's validation,
// exchanging data with it when data is given (loaded before, read back
// unless cancelled), disposes it and returns the command that ended it;
// cancel (11) when it could not be validated.
std::uint16_t ExecDialog(ui::View* dialog, void* data = nullptr);

// Registers every window type the desktop file may hold from this module:
// the editor's views, editor windows, the information window and the file
// viewer. Calling it again changes nothing.
void RegisterWindowStreamTypes(ui::StreamRegistry& registry = ui::streamRegistry());

}  // namespace editor
