#pragma once
// The HelpWindow: a grey window around one HelpViewer with the standard
// scroll bars. Its type is what tells a help window from other windows; as
// one of the desktop's own windows it shares their numbering and the
// window list.

#include <cstdint>
#include <memory>

#include "editor/desktop_window.h"
#include "help/help_file.h"
#include "help/help_format.h"
#include "help/help_viewer.h"

namespace help {

class HelpWindow : public editor::DesktopWindow {
 public:
  // An empty window for the stream registry.
  HelpWindow();
  // A window showing topic of file, with window number `number` (0 for
  // none).
  HelpWindow(const ui::Rect& bounds, std::unique_ptr<HelpFile> file, std::uint16_t topic, int number);

  // The viewer inside, or nullptr (a window read back without one).
  HelpViewer* viewer() const;

  editor::WindowKind kind() const override { return editor::WindowKind::kHelp; }

  // The framework's window record.
  std::uint16_t streamTypeId() const override { return kStreamHelpWindow; }
  bool read(ui::ObjectReader& in) override;
};

// Whether v is a help window.
bool IsHelpWindow(const ui::View* v);

}  // namespace help
