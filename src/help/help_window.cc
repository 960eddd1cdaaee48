/*
 * Puts a scroll bar pair and a viewer inside a desktop window and hands the help file over to that
 * viewer. The window keeps no pointer to the viewer, so viewer() searches the subviews for it,
 * also after a read from a stream.
 */
#include "help/help_window.h"

#include "config/message_texts.h"
#include "help/help_numbers.h"

namespace help {

HelpWindow::HelpWindow() : DesktopWindow(ui::Rect({0, 0}, kMinWinSize), std::string(), ui::wnNoNumber) {}

HelpWindow::HelpWindow(const ui::Rect& bounds, std::unique_ptr<HelpFile> file, std::uint16_t topic, int number)
    : DesktopWindow(bounds, config::GetText(kTextHelpTitle), number) {
  palette = ui::WindowPalette::kGray;
  helpCtx = hcHelpWindow;
  ui::ScrollBar* h = standardScrollBar(ui::sbHorizontal | ui::sbHandleKeyboard);
  ui::ScrollBar* v = standardScrollBar(ui::sbVertical | ui::sbHandleKeyboard);
  // Both bars must exist before the viewer, which is given pointers to them. The file is moved, so
  // this window holds no file of its own afterwards.
  insert(new HelpViewer(interior(), h, v, std::move(file), topic));
}

HelpViewer* HelpWindow::viewer() const {
  for (ui::View* v : subviews())
    if (auto* viewer = dynamic_cast<HelpViewer*>(v)) return viewer;
  return nullptr;
}

bool HelpWindow::read(ui::ObjectReader& in) {
  if (!Window::read(in)) return false;
  // The file may have changed since the window was stored: the bars
  // follow the topic as it is now.
  if (HelpViewer* v = viewer()) v->updateLimits();
  return true;
}

bool IsHelpWindow(const ui::View* v) { return dynamic_cast<const HelpWindow*>(v) != nullptr; }

}  // namespace help
