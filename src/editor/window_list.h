#pragma once
// The window list: a dialog listing the desktop's visible windows (editor
// windows, file viewers, the information window, help windows), each as its
// kind and title, to bring one of them to the front.

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/list_viewer.h"

namespace ui {
class Desktop;
class Window;
}  // namespace ui

namespace editor {

// The longest title an entry shows.
inline constexpr int kWindowListTitleLength = 75;
// Entries longer than this get a horizontal scroll bar.
inline constexpr int kWindowListWidth = 40;

struct WindowListEntry {
  std::string text;  // the kind, then the title
  ui::Window* window = nullptr;
};

// The entries for the desktop's visible windows, front-most first.
std::vector<WindowListEntry> WindowListEntries(const ui::Desktop& desktop);

// The list of a WindowListDialog. Its data record is a ui::Window*: the
// window to focus going in, the focused entry's window (or nullptr for an
// empty list) coming out. A double click acts as Enter.
class WindowListBox : public ui::ListViewer {
 public:
  WindowListBox(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
                std::vector<WindowListEntry> entries);
  std::string getText(int item, int maxLen) override;
  void selectItem(int item) override;
  std::size_t dataSize() override { return sizeof(ui::Window*); }
  void getData(void* rec) override;
  void setData(const void* rec) override;
  const std::vector<WindowListEntry>& entries() const { return entries_; }

 private:
  std::vector<WindowListEntry> entries_;
};

class WindowListDialog : public ui::Dialog {
 public:
  explicit WindowListDialog(const ui::Desktop& desktop);
  WindowListBox* list = nullptr;
  // The window focused when the dialog opens: the second entry's when
  // there are several (the window before the front one), else the first's.
  ui::Window* initialWindow() const;
};

// Runs the window list on the application's desktop and brings the chosen
// window to the front.
void ShowWindowList();

}  // namespace editor
