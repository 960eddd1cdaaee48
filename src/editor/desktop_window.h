#pragma once
// A DesktopWindow is one of the desktop's own windows: an editor window, a
// file viewer, the file-information window or a help window. They share one
// numbering and the window list; each kind says what it is through kind(),
// so that a window kind added later (in another module) joins both by
// deriving from this class.

#include <optional>
#include <string>

#include "ui/window.h"

namespace editor {

enum class WindowKind : std::uint8_t {
  kEditor,
  kFileViewer,
  kInformation,
  kHelp,
  kMessageList,
  kOutline,
};

class DesktopWindow : public ui::Window {
 public:
  using ui::Window::Window;
  virtual WindowKind kind() const = 0;
  // The room inside the frame: the extent shrunk by one cell on each side.
  ui::Rect interior() const;
};

// The kind of a desktop window; nothing for any other view (dialogs, the
// background, a plain framework window).
std::optional<WindowKind> KindOfWindow(const ui::View* view);

}  // namespace editor
