#include "editor/desktop_window.h"

namespace editor {

std::optional<WindowKind> KindOfWindow(const ui::View* view) {
  if (const auto* window = dynamic_cast<const DesktopWindow*>(view)) return window->kind();
  return std::nullopt;
}

}  // namespace editor
