/*
 * Computes a window's inner area and finds a view's kind by dynamic cast, so null gives nullopt.
 */
#include "editor/desktop_window.h"

namespace editor {

ui::Rect DesktopWindow::interior() const {
  ui::Rect r = getExtent();
  r.grow(-1, -1);
  return r;
}

std::optional<WindowKind> KindOfWindow(const ui::View* view) {
  if (const auto* window = dynamic_cast<const DesktopWindow*>(view)) return window->kind();
  return std::nullopt;
}

}  // namespace editor
